#pragma once
// An image file decoded by Qt's reader rather than the pixel library's: the library reads BMP
// through a delegate that refuses images over 16,000 px wide.

#include <QByteArray>
#include <QImage>
#include <vector>
#include <vips/vips8>

// Straight RGB, or RGBA where the file has alpha, as integers; a null image when Qt cannot read it.
inline vips::VImage decodedByQt(const QByteArray& bytes)
{
    const QImage read = QImage::fromData(bytes);
    if (read.isNull())
        return vips::VImage();
    const bool alpha = read.hasAlphaChannel();
    const QImage image = read.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::vector<unsigned char> rows;
    const int rowBytes = image.width() * (alpha ? 4 : 3);
    for (int y = 0; y < image.height(); ++y)
        rows.insert(rows.end(), image.constScanLine(y), image.constScanLine(y) + rowBytes);
    // Evaluated into memory of its own before the rows go.
    return vips::VImage::new_from_memory(rows.data(), rows.size(), image.width(), image.height(), alpha ? 4 : 3,
                                         VIPS_FORMAT_UCHAR)
        .cast(VIPS_FORMAT_INT)
        .copy_memory();
}
