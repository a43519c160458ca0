#include "Image.h"

#include "FileSnapshot.h"
#include "ImagingFailure.h"
#include "RegularFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

int orientationOf(const vips::VImage& image)
{
    return image.get_typeof(VIPS_META_ORIENTATION) == 0 ? 1 : image.get_int(VIPS_META_ORIENTATION);
}

// Orientations 5 to 8 turn the stored image by a quarter.
bool orientationSwapsSides(const vips::VImage& image)
{
    const int orientation = orientationOf(image);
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

// A turn or flip reads the decoded rows out of order, which a decoder streaming its file cannot
// serve: it fails, or leaves black rows, once the image is taller than its cache. Such pixels are
// decoded to memory as stored and turned there.
vips::VImage uprightSrgb(const vips::VImage& file)
{
    const vips::VImage colour = toSrgb(file);
    return orientationOf(file) == 1 ? colour : colour.copy_memory().autorot();
}

// Truncated or corrupt pixel data fails where it is read instead of showing grey or black.
vips::VOption* loadOptions()
{
    return vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
}

// The loader's option that decodes at a reduced size, leaving at least `stored` pixels (the
// target in the file's own orientation): JPEG scales by 1/2, 1/4 or 1/8 as it decodes, WebP by
// any factor. Nothing for other formats.
void shrinkWhileDecoding(vips::VOption* options, const vips::VImage& header, Size stored)
{
    const std::string loader = header.get_typeof(VIPS_META_LOADER) ? header.get_string(VIPS_META_LOADER) : "";
    if (loader.rfind("jpegload", 0) == 0) {
        int shrink = 8;
        const auto covers = [&](int by) {
            return (header.width() + by - 1) / by >= stored.width && (header.height() + by - 1) / by >= stored.height;
        };
        while (shrink > 1 && !covers(shrink))
            shrink /= 2;
        if (shrink > 1)
            options->set("shrink", shrink);
    } else if (loader.rfind("webpload", 0) == 0) {
        const double scale = std::max(stored.width / header.width(), stored.height / header.height());
        if (scale < 1)
            options->set("scale", scale);
    }
}

// An image whose pixels the source gives when first used; its sizes come from the file's header.
std::shared_ptr<Image> imageOf(Bitmap::PixelSource source, Bitmap::ScaledSource scaled, const vips::VImage& file)
{
    const double dpi = resolutionOf(file);
    const double w = file.width();
    const double h = file.height();
    const Size pixelSize = orientationSwapsSides(file) ? Size{h, w} : Size{w, h};
    const Size pointSize{pixelSize.width * 72.0 / dpi, pixelSize.height * 72.0 / dpi};
    // Building the colour conversion reads no pixel, yet tells whether an alpha band comes out.
    const bool opaque = toSrgb(file).bands() == 3;
    auto bitmap = Bitmap::deferred(std::move(source), std::move(scaled), pixelSize, pointSize, opaque);
    return std::make_shared<Image>(pointSize, std::vector{bitmap});
}

// Formats whose decoders read the file piece by piece as they need it (JPEG and PNG front to
// back, TIFF, JPEG 2000 and HEIF wherever their boxes and directories point), so decoding can
// start while the file is still being read. WebP and GIF are not among them: the library's
// decoders for them take the whole file as one block, and a source is first read whole into a
// copy of its own, which costs the file's size again and gains nothing.
bool decodesAsItReads(const std::string& loader)
{
    static const std::set<std::string> loaders = {"VipsForeignLoadJpegBuffer", "VipsForeignLoadPngBuffer",
                                                  "VipsForeignLoadTiffBuffer", "VipsForeignLoadJp2kBuffer",
                                                  "VipsForeignLoadHeifBuffer"};
    return loaders.count(loader) > 0;
}

// Reads the header now; the pixels are decoded from the file's bytes when first used.
std::shared_ptr<Image> imageOverBytes(const std::shared_ptr<FileSnapshot>& bytes, const std::string& loader)
{
    const auto open = [bytes, loader](const std::function<void(vips::VOption*)>& more) {
        vips::VImage file;
        vips::VOption* options = loadOptions()->set("out", &file);
        std::string operation = loader;
        if (VipsBlob* whole = bytes->wholeBytesIfRead(); whole || !decodesAsItReads(loader)) {
            whole = whole ? whole : bytes->wholeBytes();
            if (!whole)
                throw vips::VError("the file could not be read to its end");
            options->set("buffer", whole);
        } else {
            options->set("source", bytes->source());
            operation.replace(operation.rfind("Buffer"), 6, "Source");
        }
        more(options);
        vips::VImage::call(operation.c_str(), options);
        return file;
    };
    const auto noMore = [](vips::VOption*) {};
    const vips::VImage header = open(noMore);
    refuseOversized(header);
    const bool swaps = orientationSwapsSides(header);
    const auto scaled = [open, header, swaps](int width, int height, VipsKernel kernel) {
        const Size stored = swaps ? Size{double(height), double(width)} : Size{double(width), double(height)};
        const vips::VImage file = open([&](vips::VOption* options) { shrinkWhileDecoding(options, header, stored); });
        return scaledExactly(uprightSrgb(file), width, height, kernel);
    };
    return imageOf([open, noMore] { return uprightSrgb(open(noMore)); }, scaled, header);
}

// A format the library reads only from a file: decoded whole now.
std::shared_ptr<Image> imageDecodedFromPath(const QString& path)
{
    const vips::VImage file = vips::VImage::new_from_file(path.toUtf8().constData(), loadOptions());
    refuseOversized(file);
    const vips::VImage pixels = uprightSrgb(file).copy_memory();
    return imageOf([pixels] { return pixels; }, nullptr, file);
}

// The loader that reads these bytes; none for an empty file or a format read only from files.
// Formats decoded as read are known by their first bytes, so only the others wait for the whole file.
std::string bufferLoaderFor(FileSnapshot& bytes)
{
    QByteArray first(int(std::min<gint64>(bytes.openedSize(), 64 * 1024)), Qt::Uninitialized);
    const gint64 length = bytes.read(first.data(), 0, first.size());
    const char* loader = length > 0 ? vips_foreign_find_load_buffer(first.constData(), size_t(length)) : nullptr;
    if (!loader || !decodesAsItReads(loader)) {
        size_t wholeLength = 0;
        VipsBlob* whole = bytes.wholeBytes();
        const void* data = whole ? vips_blob_get(whole, &wholeLength) : nullptr;
        loader = wholeLength > 0 ? vips_foreign_find_load_buffer(data, wholeLength) : nullptr;
    }
    // Not finding one is an answer, not a failure: the file path is tried next.
    vips_error_clear();
    return loader ? loader : "";
}

} // namespace

bool isWithinPixelLimit(double width, double height)
{
    return width * height <= kLargestImagePixels;
}

void refuseOversized(const vips::VImage& header)
{
    if (!isWithinPixelLimit(header.width(), header.height()))
        throw vips::VError("image of " + std::to_string(header.width()) + "x" + std::to_string(header.height())
                           + " pixels is larger than the pixel limit");
}

Image::Image(Size pointSize, std::vector<std::shared_ptr<Bitmap>> representations)
    : size_(pointSize), representations_(std::move(representations))
{
}

std::shared_ptr<Image> Image::fromFile(const QString& path)
{
    const std::string operation = "Loading image " + path.toStdString();
    return guardImaging(operation.c_str(), std::shared_ptr<Image>(), [&] {
        // The file is opened now and its bytes read into memory from then on, so the image keeps
        // what the file held even when the file is replaced or removed later; decoding waits
        // until the pixels are used, and may then begin before the last bytes are in.
        const std::shared_ptr<FileSnapshot> bytes = FileSnapshot::of(path);
        // What opens as no regular file is not opened again by its name, which could wait for good.
        if (!bytes)
            throw vips::VError(path.toStdString() + ": it could not be opened as a regular file");
        const std::string loader = bufferLoaderFor(*bytes);
        return loader.empty() ? imageDecodedFromPath(path) : imageOverBytes(bytes, loader);
    });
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
        const QByteArray name = path.toUtf8();
        std::optional<vips::VSource> file = regularFileSource(name.constData());
        const vips::VImage header = sequentialHeader(file, name.constData());
        const double w = header.width();
        const double h = header.height();
        return orientationSwapsSides(header) ? Size{h, w} : Size{w, h};
    } catch (const vips::VError&) {
        // An unreadable file is the probe's answer, which its callers word themselves.
        vips_error_clear();
        return std::nullopt;
    }
}

int probeFrameCount(const QString& path)
{
    try {
        const vips::VImage header = vips::VImage::new_from_file(
            path.toUtf8().constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        return header.get_typeof(VIPS_META_N_PAGES) ? header.get_int(VIPS_META_N_PAGES) : 1;
    } catch (const vips::VError&) {
        vips_error_clear();
        return 0;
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
