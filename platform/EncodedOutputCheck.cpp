#include "EncodedOutputCheck.h"

#include "BitmapEncoding.h"

#include <QtEndian>

namespace {

struct Shape {
    int width = 0;
    int height = 0;
    int bands = 0;
};

// The bands a file of the type holds for the pixels: JPEG, PNG, TIFF and JPEG 2000 keep grey as
// grey, and BMP keeps grey without alpha; the others hold colour; all but JPEG keep alpha.
int bandsWritten(unsigned fileType, int givenBands)
{
    const bool grey = givenBands <= 2;
    const bool alpha = givenBands == 2 || givenBands == 4;
    const bool keepsGrey = fileType == BitmapFileType::JPEG || fileType == BitmapFileType::PNG
                           || fileType == BitmapFileType::TIFF || fileType == BitmapFileType::JPEG2000
                           || (fileType == BitmapFileType::BMP && !alpha);
    return (grey && keepsGrey ? 1 : 3) + (alpha && fileType != BitmapFileType::JPEG ? 1 : 0);
}

// A GIF's transparency is a palette entry, which may be there, and read as alpha, while every
// pixel is opaque. Encoders leave out an alpha band that is opaque everywhere, which loses nothing;
// only a translucent alpha must come back.
bool bandsMatch(unsigned fileType, int written, int expected, bool alphaOpaque)
{
    const bool opaqueAlphaLeftOut = alphaOpaque && expected % 2 == 0 && written == expected - 1;
    return written == expected || opaqueAlphaLeftOut || (fileType == BitmapFileType::GIF && written == 4 && expected == 3);
}

// Whether the BMP's palette, after its info block, holds only greys: blue, green and red alike
// in each of its entries (all 256 where it says 0).
bool hasGreyPalette(const QByteArray& bytes)
{
    const qint64 start = 14 + qint64(qFromLittleEndian<quint32>(bytes.constData() + 14));
    const quint32 used = qFromLittleEndian<quint32>(bytes.constData() + 46);
    const qint64 entries = used == 0 ? 256 : used;
    if (entries > 256 || start + entries * 4 > bytes.size())
        return false;
    for (qint64 i = 0; i < entries; ++i) {
        const char* entry = bytes.constData() + start + i * 4;
        if (entry[0] != entry[1] || entry[1] != entry[2])
            return false;
    }
    return true;
}

Shape shapeOf(const QByteArray& bytes, unsigned fileType)
{
    // The library reads BMP through a delegate that refuses widths past 16,000 pixels, so the
    // header is read here: its info block gives the width, the height (negative for rows stored
    // top-down) and the bits per pixel, 32 holding alpha and 8 grey where the palette is of greys.
    if (fileType == BitmapFileType::BMP) {
        if (!bytes.startsWith("BM") || bytes.size() < 50)
            return {};
        const char* info = bytes.constData();
        const qint32 height = qFromLittleEndian<qint32>(info + 22);
        const quint16 bits = qFromLittleEndian<quint16>(info + 28);
        return {qFromLittleEndian<qint32>(info + 18), height < 0 ? -height : height,
                bits == 32 ? 4 : bits == 8 && hasGreyPalette(bytes) ? 1 : 3};
    }
    const vips::VImage header = vips::VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "");
    return {header.width(), header.height(), header.bands()};
}

} // namespace

QString mismatchOfEncoded(const QByteArray& bytes, unsigned fileType, const vips::VImage& given, bool alphaOpaque)
{
    const Shape expected{given.width(), given.height(), bandsWritten(fileType, given.bands())};
    const Shape written = shapeOf(bytes, fileType);
    if (written.width < 1 || written.height < 1)
        return QStringLiteral("the file written cannot be read back");
    if (written.width == expected.width && written.height == expected.height
        && bandsMatch(fileType, written.bands, expected.bands, alphaOpaque))
        return {};
    return QStringLiteral("the file written holds %1 × %2 pixels of %3 bands, not %4 × %5 of %6")
        .arg(written.width)
        .arg(written.height)
        .arg(written.bands)
        .arg(expected.width)
        .arg(expected.height)
        .arg(expected.bands);
}
