#include "BitmapEncoding.h"

#include "BmpEncoding.h"
#include "EncodedOutputCheck.h"
#include "ImagingFailure.h"
#include "Log.h"
#include "WatchedPixels.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <optional>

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

// JPEG has no alpha: transparency shows as white. A second band of grey and a fourth of colour is
// alpha, whatever the pixels are labelled.
vips::VImage withoutAlpha(const vips::VImage& pixels)
{
    if (pixels.bands() != 2 && pixels.bands() != 4)
        return pixels;
    return pixels.flatten(vips::VImage::option()->set("background", std::vector<double>{255}));
}

QByteArray bytesOf(VipsBlob* blob)
{
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

// The pixels as the type takes them: PNG and TIFF keep 16 bits, the others take 8, grey staying
// grey; JPEG takes no alpha.
vips::VImage preparedFor(unsigned fileType, const vips::VImage& deep, Size pointSize)
{
    const bool keepsDepth =
        deep.format() == VIPS_FORMAT_UCHAR || fileType == BitmapFileType::PNG || fileType == BitmapFileType::TIFF;
    const VipsInterpretation eightBits = deep.bands() <= 2 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    const vips::VImage pixels = withResolution(keepsDepth ? deep : deep.colourspace(eightBits), pointSize);
    return fileType == BitmapFileType::JPEG ? withoutAlpha(pixels) : pixels;
}

QByteArray encoded(const vips::VImage& pixels, unsigned fileType, float factor)
{
    const auto options = [] { return vips::VImage::option(); };
    switch (fileType) {
    case BitmapFileType::TIFF:
        return bytesOf(pixels.tiffsave_buffer(options()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW)));
    case BitmapFileType::BMP:
        return bmpBytes(pixels);
    case BitmapFileType::GIF:
        return bytesOf(pixels.gifsave_buffer(options()));
    case BitmapFileType::JPEG:
        return bytesOf(pixels.jpegsave_buffer(options()->set("Q", qualityFor(factor))));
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

// The library's reason without the name of its part that failed ("VipsJpeg: …"), which tells a
// user nothing.
QString withoutPartName(const std::string& reason)
{
    const size_t colon = reason.find(": ");
    const bool named = colon != std::string::npos && reason.find(' ') > colon;
    return QString::fromStdString(named ? reason.substr(colon + 2) : reason);
}

} // namespace

QByteArray encodeBitmap(const Bitmap& bitmap, unsigned fileType, float compressionFactor, QString* failure)
{
    const std::optional<vips::VImage> pixels = guardImaging("Encoding image", std::optional<vips::VImage>(), [&] {
        const vips::VImage& all = bitmap.pixels();
        const bool dropAlpha = bitmap.isOpaque() && all.bands() == 4;
        return std::optional(dropAlpha ? all.extract_band(0, vips::VImage::option()->set("n", 3)) : all);
    });
    return pixels ? encodePixels(*pixels, bitmap.size(), fileType, compressionFactor, failure) : QByteArray();
}

QByteArray encodePixels(const vips::VImage& pixels, Size pointSize, unsigned fileType, float compressionFactor,
                        QString* failure)
{
    std::optional<WatchedPixels> watched;
    QString reason;
    try {
        watched.emplace(preparedFor(fileType, pixels, pointSize));
        const QByteArray bytes = encoded(watched->image(), fileType, compressionFactor);
        reason = bytes.isEmpty() ? QString() : mismatchOfEncoded(bytes, fileType, watched->image(), watched->readOnlyOpaque());
        if (reason.isEmpty())
            return bytes;
        logLine("Encoding image failed: %s", reason.toUtf8().constData());
    } catch (const vips::VError& error) {
        const std::string logged = reportImagingFailure("Encoding image", error.what());
        // Pixels that could not be read are the source's failure, not the encoder's.
        if (!watched || !watched->readFailed())
            reason = withoutPartName(logged);
    } catch (const std::bad_alloc&) {
        reason = QString::fromStdString(reportImagingFailure("Encoding image", "not enough memory"));
    }
    if (failure)
        *failure = reason;
    return {};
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
