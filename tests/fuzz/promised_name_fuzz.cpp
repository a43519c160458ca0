// The file names a drag source promises come from another program: whatever it sends, the name
// Tavrik asks a Direct Save source to write, and every promised path the drop view hands on, stay
// one component inside the drop's own folder.

#include "DirectSave.h"
#include "FuzzInput.h"
#include "UtilsWorkFolder.h"
#include "myDropFilesHereView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

TAVRIK_FUZZ_START

namespace {

struct Recorder : myDropFilesHereViewDelegate {
    std::optional<QStringList> paths;
    void mycustomview_didGetDropWithPasteboard_arrOfFilePaths(myDropFilesHereView*, const Pasteboard&,
                                                              const std::optional<QStringList>& given) override
    {
        paths = given;
    }
};

bool isOneComponent(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

myDropFilesHereView& dropView()
{
    static int argc = 1;
    static char name[] = "promised_name_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    static myDropFilesHereView view;
    return view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    if (!isOneComponent(DirectSave::safeName(bytes)))
        abort();

    // The same bytes as a list of promised names, separated by 0x01.
    QStringList names;
    for (const QByteArray& name : bytes.split('\x01'))
        names << QString::fromUtf8(name);
    Pasteboard pasteboard;
    pasteboard.setPromise([names](const QString&) { return names; });
    Recorder recorder;
    myDropFilesHereView& view = dropView();
    view.setDFHdelegate(&recorder);
    view.performDragOperation(pasteboard);
    view.setDFHdelegate(nullptr);
    const QString work = QFileInfo(Utils::createTempFileOperationsFolderIfneeded()).canonicalFilePath();
    for (const QString& path : recorder.paths.value_or(QStringList{})) {
        const QFileInfo info(path);
        if (!isOneComponent(info.fileName()) || QFileInfo(info.path()).path() != work
            || QDir::cleanPath(path) != path)
            abort();
    }
    Utils::cleanUPTepmFileOperationsFolder();
    return 0;
}
