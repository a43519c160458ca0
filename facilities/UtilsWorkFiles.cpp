#include "UtilsWorkFiles.h"

#include "BitmapEncoding.h"
#include "Log.h"
#include "PropertyList.h"
#include "UtilsFolders.h"
#include "UtilsImageInfo.h"
#include "UtilsWorkFolder.h"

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
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.mid(folder.size() + 1).startsWith(droppedImageName))
            return path;
    }
    return folder + "/" + droppedImageName;
}

bool saveDroppedImageToTempFolder_withExtension(const std::shared_ptr<Image>& img, const QString& extension)
{
    const QString path = pathDroppedImageInTempFodler();
    return !path.isEmpty() && writeImage(img, path + "." + extension, getImageFileTypeFromExtension(extension));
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
