#include "Image.h"

#include "Log.h"

#include <new>

namespace {

// Orientations 5 to 8 turn the stored image by a quarter.
bool orientationSwapsSides(const vips::VImage& image)
{
    if (image.get_typeof(VIPS_META_ORIENTATION) == 0)
        return false;
    const int orientation = image.get_int(VIPS_META_ORIENTATION);
    return orientation >= 5 && orientation <= 8;
}

vips::VImage toSrgbWithAlpha(vips::VImage image)
{
    if (image.get_typeof(VIPS_META_ICC_NAME) != 0) {
        image = image.icc_transform("srgb", vips::VImage::option()->set("embedded", true)->set("depth", 8));
    } else if (image.interpretation() != VIPS_INTERPRETATION_sRGB || image.format() != VIPS_FORMAT_UCHAR) {
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    }
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    if (image.bands() == 3)
        image = image.bandjoin_const({255});
    return image;
}

} // namespace

Image::Image(Size pointSize, std::vector<std::shared_ptr<Bitmap>> representations)
    : size_(pointSize), representations_(std::move(representations))
{
}

std::shared_ptr<Image> Image::fromFile(const QString& path)
{
    try {
        vips::VImage file = vips::VImage::new_from_file(path.toUtf8().constData(),
                                                        vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const double dpi = resolutionOf(file);
        vips::VImage pixels = toSrgbWithAlpha(file.autorot()).copy_memory();
        const Size pointSize{pixels.width() * 72.0 / dpi, pixels.height() * 72.0 / dpi};
        auto bitmap = std::make_shared<Bitmap>(pixels, pointSize);
        bitmap->setOpaque(!file.has_alpha());
        return std::make_shared<Image>(pointSize, std::vector{bitmap});
    } catch (const vips::VError& e) {
        logLine("Could not load image %s: %s", qPrintable(path), e.what());
    } catch (const std::bad_alloc&) {
        logLine("Not enough memory to load image %s", qPrintable(path));
    }
    return nullptr;
}

Size Image::pixelSize() const
{
    return representations_.empty() ? Size{} : representations_.front()->pixelSize();
}

std::shared_ptr<Bitmap> Image::firstBitmap() const
{
    return representations_.empty() ? nullptr : representations_.front();
}

std::optional<Size> probeImageSize(const QString& path)
{
    try {
        const vips::VImage header = vips::VImage::new_from_file(
            path.toUtf8().constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const double w = header.width();
        const double h = header.height();
        return orientationSwapsSides(header) ? Size{h, w} : Size{w, h};
    } catch (const vips::VError&) {
        return std::nullopt;
    }
}

double resolutionOf(const vips::VImage& image)
{
    // The library reports pixels per millimetre and uses 1.0 when the file records nothing.
    const double perMillimetre = image.xres();
    if (!(perMillimetre > 0) || perMillimetre == 1.0 || !std::isfinite(perMillimetre))
        return 72.0;
    return perMillimetre * 25.4;
}
