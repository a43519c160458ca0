/*
 * Picks a bitmap encoding from a file name's extension and writes an image's first bitmap in that
 * encoding.
 */
#include "AKImageAdditions.h"

#include "BitmapEncoding.h"
#include "Image.h"

#include <QFileInfo>

namespace AKImageAdditions {

unsigned fileTypeForFile(const QString& name)
{
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == u"png")
        return BitmapFileType::PNG;
    if (extension == u"gif")
        return BitmapFileType::GIF;
    if (extension == u"jpg" || extension == u"jpeg")
        return BitmapFileType::JPEG;
    return BitmapFileType::TIFF;
}

bool writeToFile(const Image& image, const QString& path)
{
    const auto bitmap = image.firstBitmap();
    if (!bitmap)
        return false;
    // Only the file name feeds the extension lookup, and an empty encoding counts as failure
    // before any write is tried.
    const QByteArray bytes = encodeBitmap(*bitmap, fileTypeForFile(QFileInfo(path).fileName()), 1.0f);
    return !bytes.isEmpty() && writeFileAtomically(path, bytes);
}

}  // namespace AKImageAdditions
