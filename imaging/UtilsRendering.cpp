#include "UtilsRendering.h"

#include "BitmapEncoding.h"
#include "ImagingFailure.h"
#include "UtilsImageInfo.h"

#include <cmath>

namespace Utils {

namespace {

// A bitmap that filter images can start from: at least one pixel and one point each way.
std::shared_ptr<Bitmap> usableBitmap(const std::shared_ptr<Image>& img)
{
    const std::shared_ptr<Bitmap> bitmap = img ? img->firstBitmap() : nullptr;
    if (!bitmap || bitmap->pixelsWide() < 1 || bitmap->pixelsHigh() < 1 || !(bitmap->size().width >= 1)
        || !(bitmap->size().height >= 1))
        return nullptr;
    return bitmap;
}

} // namespace

FilterImage NSImageToCIImage(const std::shared_ptr<Image>& img)
{
    const std::shared_ptr<Bitmap> bitmap = usableBitmap(img);
    return bitmap ? FilterImage::fromBitmap(*bitmap) : FilterImage();
}

std::shared_ptr<Bitmap> NSBitmapImageRepFromCIImage_targSize(const FilterImage& image, Size targSize)
{
    if (!(targSize.width >= 1) || !(targSize.height >= 1))
        return nullptr;
    return image.render(targSize);
}

std::shared_ptr<Image> NSImageFromCIImage_targSize(const FilterImage& image, Size targSize)
{
    std::shared_ptr<Bitmap> bitmap = NSBitmapImageRepFromCIImage_targSize(image, targSize);
    if (!bitmap)
        return nullptr;
    return std::make_shared<Image>(targSize, std::vector{std::move(bitmap)});
}

std::shared_ptr<Image> scaleImage_toSize(const std::shared_ptr<Image>& img, Size size)
{
    const std::shared_ptr<Bitmap> bitmap = usableBitmap(img);
    if (!bitmap || !(size.width >= 1) || !(size.height >= 1))
        return nullptr;
    const Size pixels = bitmap->pixelSize();
    const double pixelsPerPoint = pixels.width / bitmap->size().width;
    const Size points{size.width / pixelsPerPoint, size.height / pixelsPerPoint};
    // Down to whole pixels: a file not decoded yet is scaled while it is decoded.
    if (size.width <= pixels.width && size.height <= pixels.height
        && size.width == std::floor(size.width) && size.height == std::floor(size.height)) {
        return guardImaging("Scaling image", std::shared_ptr<Image>(), [&] {
            return std::make_shared<Image>(points, std::vector{bitmap->scaledWhileDecoding(int(size.width), int(size.height), points)});
        });
    }
    // Rendered once, so a loaded file's pixels stream through without a full-size copy.
    // Clamped first, so the scaled edges keep their colour instead of fading out.
    const FilterImage scaled = FilterImage::fromBitmapForOnePass(*bitmap)
                                   .clamped()
                                   .lanczosScaled(size.width / pixels.width, size.height / pixels.height)
                                   // Whole pixels only: a fraction of a pixel is dropped, never rounded up.
                                   .cropped(Rect(0, 0, std::floor(size.width), std::floor(size.height)));
    return NSImageFromCIImage_targSize(scaled, points);
}

std::shared_ptr<Image> combineBgIm_withIm(const std::shared_ptr<Image>& bgImage, const std::shared_ptr<Image>& fgImage)
{
    const FilterImage background = NSImageToCIImage(bgImage);
    const FilterImage foreground = NSImageToCIImage(fgImage);
    if (background.isNull() || foreground.isNull())
        return nullptr;
    return NSImageFromCIImage_targSize(foreground.composedOver(background), pixelSizeForImg(bgImage));
}

QByteArray convertImg_toType_compressedBy(const std::shared_ptr<Image>& img, unsigned fileType, float compressionFactor,
                                          QString* failure)
{
    const std::shared_ptr<Bitmap> bitmap = img ? img->firstBitmap() : nullptr;
    return bitmap ? encodeBitmap(*bitmap, fileType, compressionFactor, failure) : QByteArray();
}

} // namespace Utils
