#include "UtilsOwnFormat.h"

#include "Bitmap.h"
#include "BitmapEncoding.h"
#include "UtilsFileTypes.h"
#include "UtilsRendering.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <mutex>
#include <optional>

namespace Utils {

namespace {

// The extensions each type is known by, the usual one first.
QStringList extensionsOfType(unsigned fileType)
{
    switch (fileType) {
    case BitmapFileType::TIFF: return {"tiff", "tif"};
    case BitmapFileType::BMP: return {"bmp"};
    case BitmapFileType::GIF: return {"gif"};
    case BitmapFileType::JPEG: return {"jpg", "jpeg", "jpe"};
    case BitmapFileType::PNG: return {"png"};
    // The encoder writes the boxed form, which ".jp2" names; ".j2k" names a bare codestream.
    case BitmapFileType::JPEG2000: return {"jp2"};
    case BitmapFileType::WEBP: return {"webp"};
    case BitmapFileType::HEIF: return {"heic", "heif"};
    default: return {};
    }
}

bool isHeifBrand(const QByteArray& brand)
{
    static const QList<QByteArray> brands{"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1"};
    return brands.contains(brand);
}

// The brands of an ISO media file's leading "ftyp" box: the major one, then the compatible ones.
QList<QByteArray> brandsOf(const QByteArray& head)
{
    QList<QByteArray> brands;
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return brands;
    const auto boxSize = qsizetype(quint8(head[0]) << 24 | quint8(head[1]) << 16 | quint8(head[2]) << 8 | quint8(head[3]));
    brands << head.mid(8, 4);
    for (qsizetype at = 16; at + 4 <= std::min(boxSize, head.size()); at += 4)
        brands << head.mid(at, 4);
    return brands;
}

// The formats the first-byte rule cannot tell.
std::optional<unsigned> typeFromSignature(const QByteArray& head)
{
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return BitmapFileType::WEBP;
    if (head.startsWith(QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12)) || head.startsWith("\xFF\x4F\xFF\x51"))
        return BitmapFileType::JPEG2000;
    const QList<QByteArray> brands = brandsOf(head);
    // AVIF shares the container and its generic brands: its own brand decides.
    if (brands.contains("avif") || brands.contains("avis"))
        return BitmapFileType::PNG;
    if (std::any_of(brands.begin(), brands.end(), isHeifBrand))
        return BitmapFileType::HEIF;
    return std::nullopt;
}

} // namespace

unsigned ownFileTypeOfFile(const QString& path)
{
    return ownFileTypeOfHead(path, headOfRegularFile(path, 64));
}

unsigned ownFileTypeOfHead(const QString& path, const QByteArray& head)
{
    const unsigned type = typeFromSignature(head).value_or(getImageFileTypeFromHead(path, head));
    return canWriteFileType(type) ? type : BitmapFileType::PNG;
}

QString fileNameForType(const QString& sourcePath, unsigned fileType)
{
    const QFileInfo source(sourcePath);
    const QStringList extensions = extensionsOfType(fileType);
    if (extensions.isEmpty() || extensions.contains(source.suffix().toLower()))
        return source.fileName();
    return source.completeBaseName() + "." + extensions.first();
}

QString usualExtensionOfType(unsigned fileType)
{
    const QStringList extensions = extensionsOfType(fileType);
    return extensions.isEmpty() ? QString() : extensions.first();
}

QString nameOfType(unsigned fileType)
{
    switch (fileType) {
    case BitmapFileType::TIFF: return QStringLiteral("TIFF");
    case BitmapFileType::BMP: return QStringLiteral("BMP");
    case BitmapFileType::GIF: return QStringLiteral("GIF");
    case BitmapFileType::JPEG: return QStringLiteral("JPEG");
    case BitmapFileType::PNG: return QStringLiteral("PNG");
    case BitmapFileType::JPEG2000: return QStringLiteral("JPEG 2000");
    case BitmapFileType::WEBP: return QStringLiteral("WebP");
    case BitmapFileType::HEIF: return QStringLiteral("HEIC");
    default: return {};
    }
}

bool canWriteFileType(unsigned fileType)
{
    constexpr unsigned types = BitmapFileType::HEIF + 1;
    if (fileType >= types)
        return false;
    // Each type is tried once, when first asked about, on a few pixels: a missing encoder fails at
    // once, and nobody waits for the encoders of types never asked about.
    static std::array<std::once_flag, types> tried;
    static std::array<bool, types> writable{};
    std::call_once(tried[fileType], [fileType] {
        const vips::VImage grey = (vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 4)) + 128)
                                      .cast(VIPS_FORMAT_UCHAR)
                                      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        writable[fileType] = !encodeBitmap(Bitmap(grey, {16, 16}), fileType, unchosenCompressionFactor(fileType)).isEmpty();
    });
    return writable[fileType];
}

} // namespace Utils
