#include "UtilsWorkFiles.h"

#include "BitmapEncoding.h"
#include "Log.h"
#include "PropertyList.h"
#include "UtilsFolders.h"
#include "UtilsImageInfo.h"
#include "UtilsWorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace Utils {

namespace {

const QString droppedImageName = QStringLiteral("_tempDroppedImage");

// Scratch copies are read again for a later move or share, so they keep the best quality.
bool writeImage(const std::shared_ptr<Image>& img, const QString& path, unsigned fileType)
{
    const std::shared_ptr<Bitmap> bitmap = img ? img->firstBitmap() : nullptr;
    if (!bitmap)
        return false;
    const QByteArray bytes = encodeBitmap(*bitmap, fileType, 1.0f);
    return !bytes.isEmpty() && writeFileAtomically(path, bytes);
}

// Empty without a work folder: a bare name must never land at the root of the file system.
QString inWorkFolder(const QString& name)
{
    const QString folder = createTempFileOperationsFolderIfneeded();
    return folder.isEmpty() ? QString() : folder + "/" + name;
}

} // namespace

QString pathForEditedImgToShare(const QString& name)
{
    return inWorkFolder(name);
}

QString saveImgToTempFolder_imName(const std::shared_ptr<Image>& img, const QString& name)
{
    const QString path = inWorkFolder(name);
    const unsigned fileType = getImageFileTypeFromExtension(QFileInfo(name).suffix());
    return !path.isEmpty() && writeImage(img, path, fileType) ? path : QString();
}

QString pathDroppedImageInTempFodler()
{
    const QString folder = createTempFileOperationsFolderIfneeded();
    if (folder.isEmpty())
        return {};
    // Of several (one left from a run that ended early), the newest is the one just dropped.
    QString newest = folder + "/" + droppedImageName;
    QDateTime newestTime;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QDateTime modified = entries.fileInfo().lastModified();
        if (path.mid(folder.size() + 1).startsWith(droppedImageName) && (newestTime.isNull() || modified > newestTime)) {
            newest = path;
            newestTime = modified;
        }
    }
    return newest;
}

bool saveDroppedImageToTempFolder_withExtension(const std::shared_ptr<Image>& img, const QString& extension)
{
    // One dropped image at a time: the new one takes the bare name and replaces the one before.
    const QString folder = createTempFileOperationsFolderIfneeded();
    if (folder.isEmpty())
        return false;
    const QString path = folder + "/" + droppedImageName + "." + extension;
    if (!writeImage(img, path, getImageFileTypeFromExtension(extension)))
        return false;
    const QStringList earlier = QDir(folder).entryList({droppedImageName + "*"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : earlier)
        if (folder + "/" + name != path)
            QFile::remove(folder + "/" + name);
    return true;
}

QString pathToTempDroppedStr()
{
    return inWorkFolder(QStringLiteral("_tempDroppedStr.txt"));
}

QString cropFramesPlistPath()
{
    const QString folder = applicationSupportFolder();
    const QString path = folder + "/userCropFrms.plist";
    if (!itemExistsAtPath(path)) {
        // A fresh account has no Application Support folder yet; the presets must not be lost.
        QDir().mkpath(folder);
        if (!writePropertyList(path, QVariantList{QStringLiteral("select size")}))
            logLine("Error: could not write %s", qPrintable(path));
    }
    return path;
}

} // namespace Utils
