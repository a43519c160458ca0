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
