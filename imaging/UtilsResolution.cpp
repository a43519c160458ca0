/*
 * Works out the dots per inch of images and of the screen from pixel and point sizes, and resizes
 * bitmaps with libvips. The dpi helpers only change a bitmap's point size, while resizing makes
 * new premultiplied pixels at an exact pixel size.
 */
#include "UtilsResolution.h"

#include "ImagingFailure.h"
#include "Log.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <new>

namespace Utils {

double currentScreenDPI()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the ratio counts as 1, so the answer is 72; a ratio of 2 gives 144.
    return 72.0 * (screen ? screen->devicePixelRatio() : 1.0);
}

float getcurrentDPIForImg(const std::shared_ptr<Image>& img)
{
    const std::shared_ptr<Bitmap> bitmap = img ? img->firstBitmap() : nullptr;
    if (!bitmap || !(bitmap->size().width > 0))
        return 0;
    // Rounded up: 300 pixels over 144 points gives ceil(150) = 150, and a quotient of 72.3 reads
    // as 73.
    return std::ceil(float(bitmap->pixelsWide()) * 72.0f / float(bitmap->size().width));
}

std::shared_ptr<Bitmap> getBitmap_forImgDPI(const std::shared_ptr<Bitmap>& bitmap, double dpi)
{
    if (!bitmap)
        return nullptr;
    const double screen = currentScreenDPI();
    if (dpi == 0)
        dpi = screen;
    // Changes the bitmap in place, which is why convertImageTo72dpi_toSize passes a copy. On a
    // 144-dpi screen, 300 pixels at 72 dpi become ceil(144 × 300 / 72) = 600 points.
    bitmap->setSize({std::ceil(screen * bitmap->pixelsWide() / dpi), std::ceil(screen * bitmap->pixelsHigh() / dpi)});
    return bitmap;
}

std::shared_ptr<Image> convertImageTo72dpi_toSize(const std::shared_ptr<Image>& img, Size size)
{
    if (!img || !img->firstBitmap() || img->size() == size || getcurrentDPIForImg(img) == 72)
        return img;
    // A new bitmap over the same pixels, so the source keeps its own point size.
    const std::shared_ptr<Bitmap> source = img->firstBitmap();
    auto copy = std::make_shared<Bitmap>(*source);
    getBitmap_forImgDPI(copy, 72);
    return std::make_shared<Image>(copy->size(), std::vector{copy});
}

std::shared_ptr<Image> cw_imageResizedToSize_srcImg_withInterpolationQuality(Size size, const std::shared_ptr<Image>& srcImg,
                                                                             InterpolationQuality quality)
{
    const int width = int(size.width);
    const int height = int(size.height);
    const std::shared_ptr<Bitmap> source = srcImg ? srcImg->firstBitmap() : nullptr;
    if (!source || width < 1 || height < 1) {
        logLine("ERROR: Received NULL CGContextRef");
        return nullptr;
    }
    // Default and Medium both use the cubic kernel.
    const VipsKernel kernel = quality == InterpolationQuality::None     ? VIPS_KERNEL_NEAREST
                              : quality == InterpolationQuality::Low    ? VIPS_KERNEL_LINEAR
                              : quality == InterpolationQuality::High   ? VIPS_KERNEL_LANCZOS3
                                                                        : VIPS_KERNEL_CUBIC;
    const auto resizedImage = guardImaging("Resizing image", std::shared_ptr<Image>(), [&] {
        const vips::VImage resized = source->premultipliedPixels().resize(
            double(width) / source->pixelsWide(),
            vips::VImage::option()->set("vscale", double(height) / source->pixelsHigh())->set("kernel", kernel));
        // Scaling by the two ratios can leave the result a pixel off, so it is centred on an exact
        // width × height canvas with its edge pixels copied outward, which pads or crops it.
        vips::VImage exact = resized.gravity(VIPS_COMPASS_DIRECTION_CENTRE, width, height,
                                             vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
        // Non-8-bit results are rounded before the cast so that fractions are not simply cut off.
        if (exact.format() != VIPS_FORMAT_UCHAR)
            exact = exact.rint().cast(VIPS_FORMAT_UCHAR);
        auto bitmap = Bitmap::fromPremultiplied(exact.copy_memory(), size, source->isOpaque());
        return std::make_shared<Image>(size, std::vector{bitmap});
    });
    if (!resizedImage)
        logLine("ERROR: Received NULL CGContextRef");
    return resizedImage;
}

float roundToNearest5Des(float value)
{
    // 1.7 gives 0.5 × floor(3.4) = 1.5, and 0.3 gives 0.5.
    const float rounded = value < 0.5f ? 0.5f : 0.5f * std::floor(2.0f * value);
    logLine("Rounded> %f", rounded);
    return rounded;
}

} // namespace Utils
