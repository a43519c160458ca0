#include "BitmapEncoding.h"

#include "ImagingFailure.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace {

int qualityFor(float factor)
{
    if (!(factor >= 0))
        return 1;
    return std::clamp(int(std::lround(std::min(factor, 1.0f) * 100)), 1, 100);
}

bool lossless(float factor)
{
    return factor >= 1.0f || std::isnan(factor);
}

// Point size becomes the recorded resolution, so the file loads back at the same size.
vips::VImage withResolution(const vips::VImage& pixels, Size points)
{
    const double millimetresPerInch = 25.4;
    const double xppm = points.width > 0 ? pixels.width() * 72.0 / points.width / millimetresPerInch : 72.0 / millimetresPerInch;
    const double yppm = points.height > 0 ? pixels.height() * 72.0 / points.height / millimetresPerInch : 72.0 / millimetresPerInch;
    vips::VImage out = pixels.copy(vips::VImage::option()->set("xres", xppm)->set("yres", yppm));
    // Metadata carried over from the source file would contradict the pixels (an orientation
    // tag would turn upright pixels again), so only the resolution goes out.
    for (const char* name : {VIPS_META_EXIF_NAME, VIPS_META_XMP_NAME, VIPS_META_IPTC_NAME, VIPS_META_PHOTOSHOP_NAME,
                             VIPS_META_ORIENTATION})
        out.remove(name);
    return out;
}

// JPEG has no alpha: transparency shows as white. A fourth band is alpha, whatever the pixels are
// labelled.
vips::VImage withoutAlpha(const vips::VImage& pixels)
{
    if (pixels.bands() != 4)
        return pixels;
    return pixels.flatten(vips::VImage::option()->set("background", std::vector<double>{255, 255, 255}));
}

QByteArray bytesOf(VipsBlob* blob)
{
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

QByteArray encode(const vips::VImage& deep, Size pointSize, unsigned fileType, float factor)
{
    const auto options = [] { return vips::VImage::option(); };
    const vips::VImage pixels = withResolution(
        deep.format() == VIPS_FORMAT_UCHAR || fileType == BitmapFileType::PNG || fileType == BitmapFileType::TIFF
            ? deep
            : deep.colourspace(VIPS_INTERPRETATION_sRGB),
        pointSize);
    switch (fileType) {
    case BitmapFileType::TIFF:
        return bytesOf(pixels.tiffsave_buffer(options()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW)));
    case BitmapFileType::BMP:
        return bytesOf(pixels.magicksave_buffer(options()->set("format", "bmp")));
    case BitmapFileType::GIF:
        return bytesOf(pixels.gifsave_buffer(options()));
    case BitmapFileType::JPEG:
        return bytesOf(withoutAlpha(pixels).jpegsave_buffer(options()->set("Q", qualityFor(factor))));
    case BitmapFileType::PNG:
        return bytesOf(pixels.pngsave_buffer(options()));
    case BitmapFileType::JPEG2000:
        return bytesOf(pixels.jp2ksave_buffer(options()->set("Q", qualityFor(factor))->set("lossless", lossless(factor))));
    case BitmapFileType::WEBP:
        return bytesOf(pixels.webpsave_buffer(options()->set("Q", qualityFor(factor))->set("lossless", lossless(factor))));
    case BitmapFileType::HEIF:
        return bytesOf(pixels.heifsave_buffer(options()
                                                  ->set("Q", qualityFor(factor))
                                                  ->set("lossless", lossless(factor))
                                                  ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_HEVC)));
    default:
        return {};
    }
}

} // namespace

QByteArray encodeBitmap(const Bitmap& bitmap, unsigned fileType, float compressionFactor)
{
    return guardImaging("Encoding image", QByteArray(), [&] {
        const vips::VImage& pixels = bitmap.pixels();
        const bool dropAlpha = bitmap.isOpaque() && pixels.bands() == 4;
        return encode(dropAlpha ? pixels.extract_band(0, vips::VImage::option()->set("n", 3)) : pixels, bitmap.size(),
                      fileType, compressionFactor);
    });
}

QByteArray encodePixels(const vips::VImage& pixels, Size pointSize, unsigned fileType, float compressionFactor)
{
    return guardImaging("Encoding image", QByteArray(), [&] { return encode(pixels, pointSize, fileType, compressionFactor); });
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
