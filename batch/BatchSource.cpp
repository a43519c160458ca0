#include "BatchSource.h"

#include "BitmapEncoding.h"
#include "ColourProfile.h"
#include "Image.h"
#include "ImagingFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <string>

namespace BatchSource {

namespace {

// No compression factor is given to batch resize and crop; 0.9 is JPEG and WebP quality 90.
constexpr float compressionFactor = 0.9f;

struct OutputKind {
    unsigned fileType;
    QStringList extensions;  // the first is the one a new name takes
};

// The formats written as what they are read; any other (a vector drawing, a camera's raw file,
// JPEG 2000, HEIF) is written as PNG.
OutputKind outputKindOf(const vips::VImage& header)
{
    const std::string loader = header.get_typeof(VIPS_META_LOADER) ? header.get_string(VIPS_META_LOADER) : "";
    const auto is = [&](const char* name) { return loader.rfind(name, 0) == 0; };
    if (is("jpegload"))
        return {BitmapFileType::JPEG, {"jpg", "jpeg", "jpe"}};
    if (is("pngload"))
        return {BitmapFileType::PNG, {"png"}};
    if (is("gifload"))
        return {BitmapFileType::GIF, {"gif"}};
    if (is("tiffload"))
        return {BitmapFileType::TIFF, {"tiff", "tif"}};
    if (is("webpload"))
        return {BitmapFileType::WEBP, {"webp"}};
    if (is("magickload") && header.get_typeof("magick-format")
        && std::string(header.get_string("magick-format")).rfind("BMP", 0) == 0)
        return {BitmapFileType::BMP, {"bmp"}};
    return {BitmapFileType::PNG, {"png"}};
}

int orientationOf(const vips::VImage& image)
{
    return image.get_typeof(VIPS_META_ORIENTATION) ? image.get_int(VIPS_META_ORIENTATION) : 1;
}

// Orientations 5 to 8 turn the stored image by a quarter.
Size uprightSize(const vips::VImage& header)
{
    const int orientation = orientationOf(header);
    const double w = header.width();
    const double h = header.height();
    return orientation >= 5 && orientation <= 8 ? Size{h, w} : Size{w, h};
}

} // namespace

std::optional<Source> read(const QString& path)
{
    const std::string operation = "Reading " + path.toStdString();
    return guardImaging(operation.c_str(), std::optional<Source>(), [&] {
        const QByteArray file = QFile::encodeName(path);
        const vips::VImage header =
            vips::VImage::new_from_file(file.constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        refuseOversized(header);
        const OutputKind kind = outputKindOf(header);
        // The source's own extension where it names the format written, so "IMG.JPG" stays so;
        // otherwise the name says the format.
        const QString suffix = QFileInfo(path).suffix();
        const bool suffixFits = kind.extensions.contains(suffix.toLower());
        return std::optional<Source>(Source{path, header, uprightSize(header), resolutionOf(header),
                                            carriesNonSrgbProfile(header), kind.fileType,
                                            suffixFits ? suffix : kind.extensions.first()});
    });
}

vips::VImage uprightPixels(const Source& source)
{
    const vips::VImage file =
        vips::VImage::new_from_file(QFile::encodeName(source.path).constData(), vips::VImage::option()
                                                                                  ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                                                  ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
    // A turn reads rows out of order, which a file decoded as it is read cannot serve.
    return orientationOf(file) == 1 ? file : file.copy_memory().autorot();
}

vips::VImage inSrgb(vips::VImage pixels, bool convertProfile)
{
    const bool deep = pixels.format() == VIPS_FORMAT_USHORT;
    const VipsInterpretation target = deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
    const VipsBandFormat format = deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR;
    if (convertProfile)
        pixels = pixels.icc_transform("srgb", vips::VImage::option()->set("embedded", true)->set("depth", deep ? 16 : 8));
    else if (pixels.interpretation() == target && pixels.format() == format)
        return pixels;
    else
        pixels = pixels.colourspace(target);
    if (pixels.format() != format)
        pixels = pixels.cast(format);
    // Converted pixels are sRGB, which needs no tag; a profile left attached would describe the
    // colours they had before.
    pixels.remove(VIPS_META_ICC_NAME);
    return pixels;
}

QByteArray encode(const Source& source, const vips::VImage& pixels)
{
    const Size points{pixels.width() * 72.0 / source.dpi, pixels.height() * 72.0 / source.dpi};
    return encodePixels(pixels, points, source.fileType, compressionFactor);
}

} // namespace BatchSource
