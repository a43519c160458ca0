#pragma once
// Image files for batch tests: photo-like pixels written in any format, files named as images that
// cannot be read, and what the library reads back from a written file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace batchtest {

// A photograph-like image: a gradient with grain, so encoders do real work.
inline vips::VImage photoPixels(int width, int height, int bands = 3)
{
    const vips::VImage xy = vips::VImage::xyz(width, height);
    const vips::VImage noise =
        vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("mean", 0.0)->set("sigma", 8.0));
    vips::VImage rgb = (xy[0] * (200.0 / width) + noise).bandjoin(xy[1] * (200.0 / height) + noise).bandjoin(noise + 90.0);
    if (bands == 4)
        rgb = rgb.bandjoin(xy[0] * (255.0 / width));
    return rgb.cast(VIPS_FORMAT_UCHAR);
}

// Writes the pixels in the format of the file's extension; `orientation` is recorded in EXIF.
inline QString writeImage(const QString& path, const vips::VImage& pixels, int orientation = 1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    vips::VImage image = pixels.copy();
    if (orientation != 1)
        image.set(VIPS_META_ORIENTATION, orientation);
    image.write_to_file(path.toUtf8().constData());
    return path;
}

// The bytes of the pixels encoded in the format of `suffix` (".jpg", ".png", …).
inline QByteArray encoded(const vips::VImage& pixels, const char* suffix)
{
    void* data = nullptr;
    size_t length = 0;
    pixels.write_to_buffer(suffix, &data, &length);
    QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
    g_free(data);
    return bytes;
}

// A WebP whose pixels load with an alpha band that is opaque everywhere, as some encoders write
// them: a lossy WebP's colour beside an uncompressed alpha chunk of 255s.
inline QByteArray opaqueAlphaWebp(const vips::VImage& rgb)
{
    const auto littleEndian = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    const auto chunk = [&](const char* fourCc, const QByteArray& data) {
        return QByteArray(fourCc) + littleEndian(quint32(data.size()), 4) + data + (data.size() % 2 ? QByteArray(1, '\0') : "");
    };
    const QByteArray plain = encoded(rgb, ".webp");
    const qsizetype at = plain.indexOf("VP8 ");
    const auto length = quint32(quint8(plain[at + 4]) | quint8(plain[at + 5]) << 8 | quint8(plain[at + 6]) << 16 | quint8(plain[at + 7]) << 24);
    const QByteArray colour = plain.mid(at, 8 + length + length % 2);  // its "VP8 " chunk
    const int width = rgb.width();
    const int height = rgb.height();
    const QByteArray header = QByteArray(1, 0x10) + QByteArray(3, '\0') + littleEndian(width - 1, 3) + littleEndian(height - 1, 3);
    const QByteArray alpha = QByteArray(1, '\0') + QByteArray(qsizetype(width) * height, '\xFF');
    const QByteArray body = "WEBP" + chunk("VP8X", header) + chunk("ALPH", alpha) + colour;
    return "RIFF" + littleEndian(quint32(body.size()), 4) + body;
}

// An animated GIF of two width × height frames of a palette gradient, as other encoders write
// them: both frames mark a colour transparent, which only the second uses (in its top left
// corner), so the first frame is opaque and loads with an alpha band all the same.
inline QByteArray gifWithOpaqueFirstFrame(int width, int height)
{
    const auto le16 = [](int value) { return QByteArray{1, char(value & 0xFF)} + char((value >> 8) & 0xFF); };
    constexpr int transparent = 255;
    QByteArray gif = "GIF89a" + le16(width) + le16(height) + QByteArray("\xF7\x00\x00", 3);
    for (int i = 0; i < 256; ++i)
        gif += QByteArray{1, char(i)} + char(i * 3 % 256) + char(255 - i);
    for (int frame = 0; frame < 2; ++frame) {
        // Transparency marked, delay 1 s, then the frame over the whole screen, no palette of its own.
        gif += QByteArray("\x21\xF9\x04\x09\x64\x00", 6) + char(transparent) + '\0';
        gif += '\x2C' + le16(0) + le16(0) + le16(width) + le16(height) + '\0';
        // LZW at 8 bits, in 9-bit codes: a clear code every 254 pixels keeps the code size fixed.
        QByteArray codes;
        quint32 bits = 0;
        int count = 0;
        const auto put = [&](int code) {
            bits |= quint32(code) << count;
            for (count += 9; count >= 8; count -= 8, bits >>= 8)
                codes += char(bits & 0xFF);
        };
        for (int i = 0; i < width * height; ++i) {
            if (i % 254 == 0)
                put(256);
            const int x = i % width;
            const int y = i / width;
            put(frame == 1 && x < width / 4 && y < height / 4 ? transparent : (x * 7 + y * 3) / 16 % 255);
        }
        put(257);
        if (count > 0)
            codes += char(bits & 0xFF);
        gif += '\x08';
        for (qsizetype at = 0; at < codes.size(); at += 255)
            gif += char(std::min<qsizetype>(255, codes.size() - at)) + codes.mid(at, 255);
        gif += '\0';
    }
    return gif + '\x3B';
}

inline QString writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One file of each kind that is named as an image but cannot be read: empty, text named .png, a
// JPEG cut short, a PNG with bytes overwritten mid-file, and 4 KiB of random bytes.
inline QStringList writeUnreadableFiles(const QString& folder)
{
    QByteArray png = encoded(photoPixels(1000, 800), ".png");
    const QByteArray jpeg = encoded(photoPixels(1000, 800), ".jpg");
    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    return {
        writeBytes(folder + "/empty.png", {}),
        writeBytes(folder + "/notes.png", "Shopping list: bread, milk\n"),
        writeBytes(folder + "/cut.jpg", jpeg.left(jpeg.size() / 3)),
        writeBytes(folder + "/damaged.png", png.replace(png.size() / 2, 64, QByteArray(64, '\x5a'))),
        writeBytes(folder + "/random.png", noise),
    };
}

struct Decoded {
    int width = 0;
    int height = 0;
    QString loader;  // the library's loader: "jpegload", "pngload", …
};
inline Decoded decode(const QString& path)
{
    try {
        const vips::VImage image = vips::VImage::new_from_file(path.toUtf8().constData());
        const char* loader = nullptr;
        vips_image_get_string(image.get_image(), "vips-loader", &loader);
        return {image.width(), image.height(), QString::fromLatin1(loader)};
    } catch (const vips::VError&) {
        vips_error_clear();
        return {};
    }
}

} // namespace batchtest
