// The batch rename fields are typed or pasted by the user: any prefix, name and suffix are either
// refused or give a copy that lands in the chosen folder, with nothing else left there.

#include "BatchRename.h"
#include "FuzzInput.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

TAVRIK_FUZZ_START

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Three fields, separated in the input by 0x01 bytes.
    const QList<QByteArray> fields = FuzzInput::bytes(data, size).split('\x01');
    BatchRename::Request request;
    request.prefix = QString::fromUtf8(fields.value(0));
    request.name = QString::fromUtf8(fields.value(1));
    request.suffix = QString::fromUtf8(fields.value(2));
    const bool refused = !BatchRename::refusalFor(request).isEmpty();

    static const QString source = FuzzInput::write("photo.jpg", reinterpret_cast<const uint8_t*>("bytes"), 5);
    const QString folder = FuzzInput::path("out");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QStringList written = BatchRename::run({source}, folder, request).written;
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (refused && (!written.isEmpty() || !left.isEmpty()))
        abort();
    if (written.size() > 1 || left.size() != written.size()) {
        qWarning() << "written" << written << "left" << left;
        abort();  // a staged copy was left behind
    }
    if (!written.isEmpty() && QFileInfo(written.first()).canonicalPath() != QFileInfo(folder).canonicalFilePath())
        abort();
    if (!QFileInfo::exists(source))
        abort();
    return 0;
}
