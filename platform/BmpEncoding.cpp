#include "BmpEncoding.h"

#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr int fileHeaderBytes = 14;
// The version 4 header, for its alpha mask and its sRGB colour space.
constexpr int infoHeaderBytes = 108;
constexpr int headerBytes = fileHeaderBytes + infoHeaderBytes;
// Grey without alpha is held as 8-bit indices into a palette of the 256 greys, a third of the
// bytes of colour and read back as grey.
constexpr int greyPaletteBytes = 256 * 4;

struct Rows {
    char* firstPixel;
    std::uint64_t stride;
    int height;
    int bands;  // of the pixels read
};

// Plain grey goes as it is, each value its palette index; grey with alpha spreads to blue, green
// and red, and alpha follows them where the pixels have it.
int writeRows(VipsRegion* region, VipsRect* area, void* target)
{
    const Rows& rows = *static_cast<const Rows*>(target);
    const int bands = rows.bands;
    const bool grey = bands <= 2;
    const bool alpha = bands == 2 || bands == 4;
    for (int y = area->top; y < area->top + area->height; ++y) {
        const auto* in = reinterpret_cast<const unsigned char*>(VIPS_REGION_ADDR(region, area->left, y));
        auto* out = reinterpret_cast<unsigned char*>(rows.firstPixel + std::uint64_t(rows.height - 1 - y) * rows.stride);
        unsigned char* const rowStart = out;
        if (bands == 1) {
            std::memcpy(out, in, size_t(area->width));
            out += area->width;
        } else {
            for (int x = 0; x < area->width; ++x, in += bands) {
                *out++ = in[grey ? 0 : 2];
                *out++ = in[grey ? 0 : 1];
                *out++ = in[0];
                if (alpha)
                    *out++ = in[bands - 1];
            }
        }
        std::memset(out, 0, size_t(rows.stride - std::uint64_t(out - rowStart)));
    }
    return 0;
}

template <typename Value>
char* put(char* at, Value value)
{
    qToLittleEndian(value, at);
    return at + sizeof value;
}

// Pixels per metre from the library's pixels per millimetre; none recorded when unknown.
std::int32_t perMetre(double perMillimetre)
{
    const double value = std::round(perMillimetre * 1000);
    return value >= 1 && value < std::numeric_limits<std::int32_t>::max() ? std::int32_t(value) : 0;
}

} // namespace

QByteArray bmpBytes(const vips::VImage& pixels)
{
    const int bands = pixels.bands();
    if (pixels.format() != VIPS_FORMAT_UCHAR || bands < 1 || bands > 4)
        throw vips::VError("BMP holds 8-bit grey or colour pixels");
    const bool alpha = bands == 2 || bands == 4;
    const bool paletted = bands == 1;
    const int bitsPerPixel = paletted ? 8 : alpha ? 32 : 24;
    const int width = pixels.width();
    const int height = pixels.height();
    const std::uint64_t stride = (std::uint64_t(width) * (bitsPerPixel / 8) + 3) & ~std::uint64_t(3);
    const std::uint64_t pixelBytes = stride * std::uint64_t(height);
    const std::uint64_t pixelsAt = headerBytes + (paletted ? greyPaletteBytes : 0);
    if (pixelsAt + pixelBytes > std::numeric_limits<std::uint32_t>::max())
        throw vips::VError("the image is larger than a BMP file can hold");

    QByteArray bytes(qsizetype(pixelsAt + pixelBytes), Qt::Uninitialized);
    std::memset(bytes.data(), 0, headerBytes);
    char* at = bytes.data();
    std::memcpy(at, "BM", 2);
    at += 2;
    at = put<quint32>(at, quint32(pixelsAt + pixelBytes));
    at = put<quint32>(at, 0);  // reserved
    at = put<quint32>(at, quint32(pixelsAt));
    at = put<quint32>(at, infoHeaderBytes);
    at = put<qint32>(at, width);
    at = put<qint32>(at, height);  // positive: the bottom row comes first
    at = put<quint16>(at, 1);      // planes
    at = put<quint16>(at, quint16(bitsPerPixel));
    at = put<quint32>(at, alpha ? 3 : 0);  // bit fields, which name the alpha; else plain rows
    at = put<quint32>(at, quint32(pixelBytes));
    at = put<qint32>(at, perMetre(pixels.xres()));
    at = put<qint32>(at, perMetre(pixels.yres()));
    at = put<quint32>(at, paletted ? 256 : 0);  // colours used
    at = put<quint32>(at, 0);                   // colours important: all
    for (const quint32 mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
        at = put<quint32>(at, alpha ? mask : 0);
    at = put<quint32>(at, 0x73524742);  // 'sRGB'; the end points and gammas after it stay zero
    at = bytes.data() + headerBytes;
    for (int grey = 0; paletted && grey < 256; ++grey)
        at = put<quint32>(at, quint32(grey) * 0x010101u);  // blue, green, red, and a zero

    Rows rows{bytes.data() + pixelsAt, stride, height, bands};
    if (vips_sink_disc(pixels.get_image(), writeRows, &rows))
        throw vips::VError();
    return bytes;
}
