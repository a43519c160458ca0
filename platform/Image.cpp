#include "Image.h"

#include "Log.h"

#include <new>
#include <string>

namespace {

// Orientations 5 to 8 turn the stored image by a quarter.
bool orientationSwapsSides(const vips::VImage& image)
{
    if (image.get_typeof(VIPS_META_ORIENTATION) == 0)
        return false;
    const int orientation = image.get_int(VIPS_META_ORIENTATION);
    return orientation >= 5 && orientation <= 8;
}

// 8-bit sRGB, with an alpha band only when the file has one.
vips::VImage toSrgb(vips::VImage image)
{
    if (image.get_typeof(VIPS_META_ICC_NAME) != 0) {
        image = image.icc_transform("srgb", vips::VImage::option()->set("embedded", true)->set("depth", 8));
    } else if (image.interpretation() != VIPS_INTERPRETATION_sRGB || image.format() != VIPS_FORMAT_UCHAR) {
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    }
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    return image;
}

vips::VImage uprightSrgb(const vips::VImage& file)
{
    return toSrgb(file.autorot());
}

// An image whose pixels the source gives when first used; its sizes come from the file's header.
std::shared_ptr<Image> imageOf(Bitmap::PixelSource source, const vips::VImage& file)
{
    // Building the pipeline reads no pixel, yet tells their upright size.
    const vips::VImage upright = uprightSrgb(file);
    const double dpi = resolutionOf(file);
    const Size pixelSize{double(upright.width()), double(upright.height())};
    const Size pointSize{pixelSize.width * 72.0 / dpi, pixelSize.height * 72.0 / dpi};
    auto bitmap = Bitmap::deferred(std::move(source), pixelSize, pointSize, upright.bands() == 3);
    return std::make_shared<Image>(pointSize, std::vector{bitmap});
}

int releaseContents(void* contents, void*)
{
    g_free(contents);
    return 0;
}

// The whole file in a blob whose reference count keeps it alive as long as any pipeline reads it.
std::shared_ptr<VipsBlob> contentsOf(const QString& path)
{
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.toUtf8().constData(), &contents, &length, nullptr))
        return nullptr;
    return {vips_blob_new(releaseContents, contents, length), [](VipsBlob* blob) { vips_area_unref(VIPS_AREA(blob)); }};
}

// Reads the header now; the pixels are decoded from the bytes when first used.
std::shared_ptr<Image> imageOverBytes(const std::shared_ptr<VipsBlob>& bytes)
{
    size_t length = 0;
    const void* data = vips_blob_get(bytes.get(), &length);
    const char* loader = vips_foreign_find_load_buffer(data, length);
    if (!loader)
        throw vips::VError();
    const auto open = [bytes, loader = std::string(loader)] {
        vips::VImage file;
        vips::VImage::call(loader.c_str(), vips::VImage::option()
                                               ->set("buffer", bytes.get())
                                               ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                               ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)  // a cut-off file is unreadable, not grey
                                               ->set("out", &file));
        return file;
    };
    return imageOf([open] { return uprightSrgb(open()); }, open());
}

} // namespace

Image::Image(Size pointSize, std::vector<std::shared_ptr<Bitmap>> representations)
    : size_(pointSize), representations_(std::move(representations))
{
}

std::shared_ptr<Image> Image::fromFile(const QString& path)
{
    try {
        // The file's bytes are read now, so the image keeps what the file held even when the file
        // is rewritten or removed later; only decoding waits until the pixels are used.
        if (const std::shared_ptr<VipsBlob> bytes = contentsOf(path))
            return imageOverBytes(bytes);
    } catch (const vips::VError&) {
        // A format the library reads only from a file: decoded whole now instead.
        vips_error_clear();
    } catch (const std::bad_alloc&) {
        logLine("Not enough memory to load image %s", qPrintable(path));
        return nullptr;
    }
    try {
        const vips::VImage file = vips::VImage::new_from_file(path.toUtf8().constData(),
                                                              vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const vips::VImage pixels = uprightSrgb(file).copy_memory();
        return imageOf([pixels] { return pixels; }, file);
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
    // PNG keeps whole pixels per metre, so a file saved at 72 dpi reads back as 72.009: a value
    // that close to a whole dpi is that dpi, or a 144-dpi screenshot would measure 799.9 points.
    const double dpi = perMillimetre * 25.4;
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) < 0.015 ? whole : dpi;
}
