#include "UtilsPanels.h"

#include "Alert.h"
#include "BitmapEncoding.h"
#include "Defaults.h"
#include "Log.h"
#include "SameFile.h"
#include "SavePanel.h"
#include "UtilsFolders.h"
#include "UtilsNames.h"

#include <QFile>
#include <QFileInfo>

namespace Utils {

namespace {

QUrl rememberedFolder(const QString& key)
{
    // A panel asked to open in a folder that is not there opens in its parent with the missing
    // name filled in, and will not choose until another is typed: such a folder is passed over.
    for (const QString& folder : {Defaults::standard().stringForKey(key), getDesktopFolderPath()})
        if (!folder.isEmpty() && isThisAFolderHere(folder))
            return QUrl::fromLocalFile(folder);
    return QUrl::fromLocalFile(checkAndReturnHomeFolderPath());
}

std::optional<QStringList> allowedTypesForKind(const QString& kind, const QString& path)
{
    if (kind == "zip" || kind == "txt")
        return QStringList{kind};
    if (kind == "img")
        return QStringList{QFileInfo(path).suffix()};
    return std::nullopt;
}

// The whole content through a temporary file and a rename: the destination is never half written.
bool copyWhole(const QString& source, const QString& destination)
{
    QFile input(source);
    return input.open(QIODevice::ReadOnly) && writeFileAtomically(destination, input.readAll());
}

} // namespace

QUrl getSavePanelURL()
{
    return rememberedFolder(lastSavePanelKey);
}

void overWriteSavePanelLastSaveURL(const QString& folderPath)
{
    Defaults::standard().setValue(lastSavePanelKey, folderPath);
}

QUrl getOpenPanelURL()
{
    return rememberedFolder(lastOpenPanelKey);
}

void overWriteOpenPanelLastSaveURL(const QString& folderPath)
{
    Defaults::standard().setValue(lastOpenPanelKey, folderPath);
}

void openSavePanelWithCurrentFilePath_allowedFileType_defFileName(const QString& path, const QString& kind,
                                                                 const QString& defFileName)
{
    if (!QFileInfo(path).isFile()) {
        logLine("fileDoesnotexist");
        return;
    }
    const std::optional<QStringList> allowedTypes = allowedTypesForKind(kind, path);
    if (!allowedTypes)
        logLine("FileType unsupported Add it to openSavePanelForFile:");

    const QString chosen = SavePanelPresenter::shared().runModal(
        {getSavePanelURL().toLocalFile(), defFileName, allowedTypes.value_or(QStringList())});
    if (chosen.isEmpty())
        return;
    overWriteSavePanelLastSaveURL(QFileInfo(chosen).absolutePath());
    // Picked as its own destination (its name, or a link to it), the file is already in place:
    // moving it there would remove the only copy.
    if (isSameFile(chosen, path))
        return;
    if (!copyWhole(path, chosen)) {
        AlertPresenter::shared().runModal({AlertSpec::Style::Warning,
                                           QStringLiteral("The file “%1” couldn’t be saved.").arg(QFileInfo(chosen).fileName()),
                                           QFileInfo(chosen).absolutePath(), {QStringLiteral("OK")}});
        return;
    }
    QFile::remove(path);
}

} // namespace Utils
