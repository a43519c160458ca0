#include "BitmapEncoding.h"
#include "Image.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

using vips::VImage;

// A photo-like 64 × 48 bitmap with a straight alpha band, drawn at 144 dpi (32 × 24 points).
Bitmap sampleBitmap(bool opaque)
{
    const VImage xy = VImage::xyz(64, 48);
    const VImage alpha = opaque ? VImage::black(64, 48) + 255 : xy[0] * 4;
    const VImage rgba = VImage::bandjoin({xy[0] * 3, xy[1] * 5, (xy[0] + xy[1]) * 2, alpha}).cast(VIPS_FORMAT_UCHAR);
    Bitmap bitmap(rgba, {32, 24});
    bitmap.setOpaque(opaque);
    return bitmap;
}

// The value of a short-valued tag in the first directory of a little-endian TIFF.
int tiffTag(const QByteArray& tiff, quint16 wanted)
{
    const auto* bytes = reinterpret_cast<const uchar*>(tiff.constData());
    const quint32 directory = qFromLittleEndian<quint32>(bytes + 4);
    const quint16 count = qFromLittleEndian<quint16>(bytes + directory);
    for (quint16 i = 0; i < count; ++i) {
        const uchar* entry = bytes + directory + 2 + 12 * i;
        if (qFromLittleEndian<quint16>(entry) == wanted)
            return qFromLittleEndian<quint16>(entry + 8);
    }
    return -1;
}

} // namespace

TEST(Encoding, EveryTypeReadsBackAtItsSizeAndResolution)
{
    struct Case {
        unsigned type;
        const char* loader;
    };
    const Case cases[] = {{BitmapFileType::TIFF, "tiffload_buffer"}, {BitmapFileType::BMP, "magickload_buffer"},
                          {BitmapFileType::GIF, "gifload_buffer"},   {BitmapFileType::JPEG, "jpegload_buffer"},
                          {BitmapFileType::PNG, "pngload_buffer"},   {BitmapFileType::JPEG2000, "jp2kload_buffer"},
                          {BitmapFileType::WEBP, "webpload_buffer"}, {BitmapFileType::HEIF, "heifload_buffer"}};
    for (const bool opaque : {true, false}) {
        for (const Case& c : cases) {
            const QByteArray bytes = encodeBitmap(sampleBitmap(opaque), c.type, 0.8f);
            ASSERT_FALSE(bytes.isEmpty()) << c.loader;
            const VImage back = VImage::new_from_buffer(bytes.constData(), bytes.size(), "");
            EXPECT_STREQ(back.get_string("vips-loader"), c.loader);
            EXPECT_EQ(back.width(), 64) << c.loader;
            EXPECT_EQ(back.height(), 48) << c.loader;
            if (c.type == BitmapFileType::TIFF || c.type == BitmapFileType::JPEG || c.type == BitmapFileType::PNG) {
                EXPECT_NEAR(back.xres() * 25.4, 144, 0.5) << c.loader;
            }
            // JPEG has no alpha; the others keep it exactly when there is one to keep.
            if (c.type == BitmapFileType::PNG || c.type == BitmapFileType::TIFF) {
                EXPECT_EQ(back.has_alpha(), !opaque) << c.loader;
            }
        }
    }
}

TEST(Encoding, TiffIsLzwAndJpegQualityFollowsTheFactor)
{
    const QByteArray tiff = encodeBitmap(sampleBitmap(false), BitmapFileType::TIFF, 0.5f);
    ASSERT_TRUE(tiff.startsWith("II*"));
    EXPECT_EQ(tiffTag(tiff, 259), 5);  // compression: LZW

    const QByteArray best = encodeBitmap(sampleBitmap(true), BitmapFileType::JPEG, 1.0f);
    const QByteArray small = encodeBitmap(sampleBitmap(true), BitmapFileType::JPEG, 0.1f);
    ASSERT_FALSE(best.isEmpty());
    ASSERT_FALSE(small.isEmpty());
    EXPECT_LT(small.size(), best.size() / 2);
}

TEST(Encoding, JpegShowsTransparencyAsWhite)
{
    const Bitmap clear(VImage::black(8, 8, VImage::option()->set("bands", 4)).cast(VIPS_FORMAT_UCHAR), {8, 8});
    const QByteArray jpeg = encodeBitmap(clear, BitmapFileType::JPEG, 1.0f);
    const VImage back = VImage::new_from_buffer(jpeg.constData(), jpeg.size(), "");
    EXPECT_GE(back.min(), 250);
}

TEST(Encoding, UnknownTypeGivesNothing)
{
    EXPECT_TRUE(encodeBitmap(sampleBitmap(true), BitmapFileType::HEIF + 1, 1.0f).isEmpty());
}

TEST(Encoding, AtomicWriteReplacesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    EXPECT_FALSE(writeFileAtomically(dir.filePath("missing/out.bin"), "x"));
}

TEST(Encoding, AnUprightImageLeavesItsOldOrientationTagBehind)
{
    QTemporaryDir dir;
    const QString turned = dir.filePath("turned.jpg");
    VImage sideways = (VImage::black(40, 20) + 128).cast(VIPS_FORMAT_UCHAR).copy();
    sideways.set(VIPS_META_ORIENTATION, 6);
    sideways.jpegsave(turned.toUtf8().constData());

    const auto upright = Image::fromFile(turned);
    ASSERT_TRUE(upright);
    for (const unsigned type : {BitmapFileType::JPEG, BitmapFileType::PNG, BitmapFileType::TIFF}) {
        const QByteArray bytes = encodeBitmap(*upright->firstBitmap(), type, 1.0f);
        const VImage back = VImage::new_from_buffer(bytes.constData(), bytes.size(), "");
        EXPECT_EQ(back.width(), 20);
        const int orientation = back.get_typeof(VIPS_META_ORIENTATION) ? back.get_int(VIPS_META_ORIENTATION) : 1;
        EXPECT_EQ(orientation, 1) << type;
    }
}
