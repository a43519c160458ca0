/*
 * Builds page images from an item's file, reading its lock-guarded fields once per call, and
 * converts between the image and filter forms the transform step needs.
 */
#include "LRHMPageItem.h"

#include "UtilsRendering.h"

#include <QFileInfo>
#include <cstdlib>

LRHMPageItem::LRHMPageItem(const QString& filePath)
{
    filePath_.set(filePath);
    createIdentifyWith(filePath);
}

QString LRHMPageItem::fileName() const
{
    const QString path = filePath();
    return path.isNull() ? QString() : QFileInfo(path).completeBaseName();
}

void LRHMPageItem::createIdentifyWith(const QString& path)
{
    // For /x/a.b.png the name is "a.b_" followed by a random number, so two items of one file
    // usually get different identifiers.
    setIdentify(QStringLiteral("%1_%2").arg(QFileInfo(path).completeBaseName()).arg(qlonglong(::random())));
}

std::shared_ptr<Image> LRHMPageItem::pageImage() const
{
    const AffineTransform transform = this->transform();
    std::shared_ptr<Image> image = Image::fromFile(filePath());
    // An identity transform skips the filter round trip and returns the file as loaded.
    if (!image || transform == AffineTransform::identity())
        return image;
    return ciimageToNSImage(NSImageToCIImage(image).transformed(transform));
}

void LRHMPageItem::appendCGTransform(const AffineTransform& transform)
{
    transform_.change([&transform](AffineTransform& current) { current = current.then(transform); });
}

std::shared_ptr<Image> LRHMPageItem::ciimageToNSImage(const FilterImage& image)
{
    const Rect extent = image.extent();
    // The target size is the filter image's own extent, so the result keeps its pixel size.
    return Utils::NSImageFromCIImage_targSize(image, extent.size);
}

FilterImage LRHMPageItem::NSImageToCIImage(const std::shared_ptr<Image>& image)
{
    return Utils::NSImageToCIImage(image);
}

std::shared_ptr<Image> LRHMPageItem::cgimageRef(const char* path)
{
    return path ? Image::fromFile(QString::fromUtf8(path)) : nullptr;
}

QString LRHMPageItem::imageRepresentationType()
{
    return QStringLiteral("image");
}
