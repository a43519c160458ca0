/*
 * Tests encoding vips images into file bytes. Each supported type must read back at its pixel
 * size, with a resolution taken from the bitmap's point size, keep alpha only where some pixel
 * needs it, and report why an encoder failed. encodePixels takes raw pixels, a point size, a type
 * and a quality factor, and can fill a failure string; encodeBitmap does the same from a Bitmap.
 * mismatchOfEncoded compares written bytes with the pixels given, WatchedPixels records whether
 * any alpha it passed on was below opaque, and writeFileAtomically replaces a file whole or not at
 * all.
 */
#include "BitmapEncoding.h"
#include "DecodedByQt.h"
#include "EncodedOutputCheck.h"
#include "Image.h"
#include "WatchedPixels.h"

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
    // xyz gives a two-band image of each pixel's coordinates, so band 0 runs 0..63 and band 1 runs
    // 0..47.
    const VImage xy = VImage::xyz(64, 48);
    // The non-opaque alpha is x*4, running from 0 to 252, so it is below 255 at every pixel. The
    // colour bands peak at 189, 235 and 220, so the cast loses nothing.
    const VImage alpha = opaque ? VImage::black(64, 48) + 255 : xy[0] * 4;
    const VImage rgba = VImage::bandjoin({xy[0] * 3, xy[1] * 5, (xy[0] + xy[1]) * 2, alpha}).cast(VIPS_FORMAT_UCHAR);
    // A point size of 32 × 24 for 64 × 48 pixels is 2 pixels per point, which encoders write as
    // 144 dpi.
    Bitmap bitmap(rgba, {32, 24});
    bitmap.setOpaque(opaque);
    return bitmap;
}

// The value of a short-valued tag in the first directory of a little-endian TIFF.
int tiffTag(const QByteArray& tiff, quint16 wanted)
{
    const auto* bytes = reinterpret_cast<const uchar*>(tiff.constData());
    // Bytes 4..7 hold the offset of the first directory. That directory starts with a 16-bit entry
    // count, followed by 12-byte entries.
    const quint32 directory = qFromLittleEndian<quint32>(bytes + 4);
    const quint16 count = qFromLittleEndian<quint16>(bytes + directory);
    for (quint16 i = 0; i < count; ++i) {
        const uchar* entry = bytes + directory + 2 + 12 * i;
        // A short value sits in the first two bytes of the entry's value field at offset 8, so
        // this reading only holds for tags stored as shorts.
        if (qFromLittleEndian<quint16>(entry) == wanted)
            return qFromLittleEndian<quint16>(entry + 8);
    }
    // Returns -1 when the first directory lacks the tag.
    return -1;
}

// Grain over a gradient in each band, alpha a ramp: every pixel differs from its neighbours.
VImage patterned(int width, int height, int bands)
{
    const VImage xy = VImage::xyz(width, height);
    std::vector<VImage> planes;
    for (int band = 0; band < bands; ++band)
        planes.push_back((xy[0] * (band + 3) + xy[1] * (7 - band) + (xy[0] * xy[1] % 13) * 9) % 256);
    // copy_memory renders the pixels once, so later reads do not recompute the pipeline.
    return VImage::bandjoin(planes).cast(VIPS_FORMAT_UCHAR).copy_memory();
}

// What a BMP holds for the pixels: grey spread to red, green and blue, alpha kept.
VImage asRgbOrRgba(const VImage& pixels)
{
    // One band is grey and two are grey plus alpha; three and four are colour without and with
    // alpha.
    const bool grey = pixels.bands() <= 2;
    const bool alpha = pixels.bands() == 2 || pixels.bands() == 4;
    // Grey is copied into three bands, and colour keeps its first three bands, leaving any alpha
    // for the next step.
    const VImage colour = grey ? VImage::bandjoin({pixels[0], pixels[0], pixels[0]}) : pixels.extract_band(0, VImage::option()->set("n", 3));
    // The last band is the alpha when there is one, so 1 band becomes 3, 2 become 4, 3 stay 3 and
    // 4 stay 4.
    return alpha ? colour.bandjoin(pixels[pixels.bands() - 1]) : colour;
}

} // namespace

TEST(Encoding, BmpHoldsTheGivenPixelsWhateverItsWidth)
{
    struct Case {
        int width;
        int height;
        int bands;
    };
    // Past 16,000 px wide the library's own BMP writer wrote black rows and reported success.
    const Case cases[] = {{17000, 20, 3}, {20000, 10, 4}, {17000, 300, 3}, {1600, 1200, 3},
                          {1600, 1200, 4}, {1201, 1000, 1}, {1201, 1000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", bands " + std::to_string(c.bands));
        const VImage pixels = patterned(c.width, c.height, c.bands);
        QString failure;
        // Giving half the pixel width as points yields 2 pixels per point, so 144 dpi, as in
        // sampleBitmap.
        const QByteArray bmp = encodePixels(pixels, {c.width / 2.0, c.height / 2.0}, BitmapFileType::BMP, 1.0f, &failure);
        ASSERT_FALSE(bmp.isEmpty()) << failure.toStdString();
        ASSERT_TRUE(bmp.startsWith("BM"));
        const VImage expected = asRgbOrRgba(pixels);
        // Qt decodes the bytes, a different reader from the one used for writing.
        const VImage back = decodedByQt(bmp);
        ASSERT_NE(back.get_image(), nullptr) << "Qt cannot read it";
        ASSERT_EQ(back.bands(), expected.bands());
        ASSERT_EQ(back.width(), c.width);
        ASSERT_EQ(back.height(), c.height);
        // The largest absolute difference over all bands must be 0, so every pixel is exact.
        EXPECT_EQ((back - expected).abs().max(), 0);
        // Bytes 38..41 hold the horizontal resolution in the BMP info header: 144 dpi divided by
        // 0.0254 m is 5669.3, stored as 5669.
        EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 38), 5669) << "144 dpi in pixels per metre";
    }
}

TEST(Encoding, AFailingEncoderSaysWhyAndPixelsThatCannotBeReadAreLeftToTheirSource)
{
    struct Case {
        unsigned type;
        int width;
        const char* reason;
    };
    // The reasons are the encoders' own messages, passed through unchanged. Widths of 70000 and
    // 17000 exceed what each encoder accepts.
    const Case cases[] = {{BitmapFileType::JPEG, 70000, "Maximum supported image dimension is 65500 pixels"},
                          {BitmapFileType::WEBP, 17000, "image too large"}};
    for (const Case& c : cases) {
        QString failure;
        EXPECT_TRUE(encodePixels(patterned(c.width, 8, 3), {double(c.width), 8}, c.type, 0.8f, &failure).isEmpty());
        EXPECT_EQ(failure.toStdString(), c.reason);
    }
    // A PNG cut short fails while its rows are read: that is no fault of the encoder's.
    const QByteArray png = [] {
        size_t length = 0;
        void* data = nullptr;
        patterned(1200, 900, 3).write_to_buffer(".png", &data, &length);
        const QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
        g_free(data);
        // Keeping half the bytes cuts the PNG off in the middle of its pixel data.
        return bytes.left(bytes.size() / 2);
    }();
    for (const unsigned type : {BitmapFileType::BMP, BitmapFileType::JPEG}) {
        // Sequential access with failure on truncation makes the error appear while the encoder
        // pulls rows, not when the image is loaded.
        const VImage cut = VImage::new_from_buffer(png.constData(), size_t(png.size()), "",
                                                   VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
        QString failure;
        EXPECT_TRUE(encodePixels(cut, {1200, 900}, type, 0.8f, &failure).isEmpty());
        // The encoding fails but leaves failure empty, because the fault lies with the source
        // pixels.
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
}

TEST(Encoding, WrittenBytesNotHoldingTheGivenPixelsAreNamed)
{
    const auto png = [](const VImage& pixels) {
        return encodePixels(pixels, {double(pixels.width()), double(pixels.height())}, BitmapFileType::PNG, 1.0f);
    };
    struct Case {
        QByteArray bytes;
        unsigned type;
        VImage given;
        const char* mismatch;
        bool alphaOpaque = false;  // as the encoder was seen reading it
    };
    // An empty mismatch means the bytes hold the pixels given. For BMP, band counts are compared
    // after grey is spread to colour, so grey-plus-alpha counts as 4 bands, while plain grey stays
    // 1.
    const Case cases[] = {
        {png(patterned(10, 10, 3)), BitmapFileType::PNG, patterned(10, 10, 3), ""},
        {png(patterned(10, 10, 3)), BitmapFileType::PNG, patterned(20, 10, 3), "the file written holds 10 × 10 pixels of 3 bands, not 20 × 10 of 3"},
        {png(patterned(10, 10, 3)), BitmapFileType::PNG, patterned(10, 10, 1), "the file written holds 10 × 10 pixels of 3 bands, not 10 × 10 of 1"},
        {encodePixels(patterned(10, 10, 4), {10, 10}, BitmapFileType::JPEG, 1.0f), BitmapFileType::JPEG, patterned(10, 10, 4), ""},
        {encodePixels(patterned(10, 10, 3), {10, 10}, BitmapFileType::BMP, 1.0f), BitmapFileType::BMP, patterned(10, 10, 2),
         "the file written holds 10 × 10 pixels of 3 bands, not 10 × 10 of 4"},
        {"BM not really", BitmapFileType::BMP, patterned(10, 10, 3), "the file written cannot be read back"},
        // Plain grey is an 8-bit BMP with a palette of greys.
        {encodePixels(patterned(10, 10, 1), {10, 10}, BitmapFileType::BMP, 1.0f), BitmapFileType::BMP, patterned(10, 10, 1), ""},
        {encodePixels(patterned(10, 10, 1), {10, 10}, BitmapFileType::BMP, 1.0f), BitmapFileType::BMP, patterned(10, 10, 3),
         "the file written holds 10 × 10 pixels of 1 bands, not 10 × 10 of 3"},
        {encodePixels(patterned(10, 10, 3), {10, 10}, BitmapFileType::BMP, 1.0f), BitmapFileType::BMP, patterned(10, 10, 1),
         "the file written holds 10 × 10 pixels of 3 bands, not 10 × 10 of 1"},
        // An alpha left out is lost unless it was opaque everywhere.
        {png(patterned(10, 10, 3)), BitmapFileType::PNG, patterned(10, 10, 4), "the file written holds 10 × 10 pixels of 3 bands, not 10 × 10 of 4"},
        {png(patterned(10, 10, 3)), BitmapFileType::PNG, patterned(10, 10, 4), "", true},
        {png(patterned(10, 10, 1)), BitmapFileType::PNG, patterned(10, 10, 2), "", true},
    };
    // With alphaOpaque set, a file written without alpha matches given pixels whose alpha was seen
    // fully opaque, so 3 bands match 4 and 1 matches 2.
    for (const Case& c : cases)
        EXPECT_EQ(mismatchOfEncoded(c.bytes, c.type, c.given, c.alphaOpaque).toStdString(), c.mismatch);
}

TEST(Encoding, OneTransparentPixelKeepsTheAlphaAndAnOpaqueAlphaMayGo)
{
    const VImage colour = patterned(1200, 900, 3);
    const VImage opaque = colour.bandjoin(255).cast(VIPS_FORMAT_UCHAR);
    VImage holed = opaque.copy_memory();
    // The pixel at (700, 500) becomes fully transparent, the only pixel below opaque.
    holed.draw_rect({0, 0, 0, 0}, 700, 500, 1, 1);
    for (const unsigned type : {BitmapFileType::WEBP, BitmapFileType::PNG, BitmapFileType::TIFF}) {
        SCOPED_TRACE(type);
        QString failure;
        const QByteArray kept = encodePixels(holed, {1200, 900}, type, 1.0f, &failure);
        ASSERT_FALSE(kept.isEmpty()) << failure.toStdString();
        const VImage back = VImage::new_from_buffer(kept.constData(), kept.size(), "");
        ASSERT_TRUE(back.has_alpha());
        // That pixel's alpha reads back as 0, which proves the alpha band was written.
        EXPECT_EQ(back[back.bands() - 1].getpoint(700, 500)[0], 0);
        // An image whose alpha is opaque everywhere must still encode, whether or not its alpha is
        // written.
        EXPECT_FALSE(encodePixels(opaque, {1200, 900}, type, 1.0f, &failure).isEmpty()) << failure.toStdString();
    }
}

TEST(Encoding, WatchedPixelsTellWhetherAnyAlphaReadWasBelowOpaque)
{
    struct Case {
        const char* what;
        VImage pixels;
        bool opaque;
    };
    const VImage colour = patterned(1200, 900, 3);
    const VImage grey = patterned(1200, 900, 1);
    const auto fullAlpha = [] { return (VImage::black(1200, 900) + 255).cast(VIPS_FORMAT_UCHAR).copy_memory(); };
    const VImage opaqueAlpha = fullAlpha();
    VImage oneBelow = fullAlpha();
    // Only the last pixel, at (1199, 899), drops to 254, so the watcher must see every pixel to
    // notice it.
    oneBelow.draw_rect({254}, 1199, 899, 1, 1);
    const Case cases[] = {
        {"no alpha", colour, true},
        {"opaque colour", colour.bandjoin(opaqueAlpha), true},
        {"opaque grey", grey.bandjoin(opaqueAlpha), true},
        {"one pixel below opaque, last", colour.bandjoin(oneBelow), false},
        {"16 bits opaque", colour.cast(VIPS_FORMAT_USHORT).bandjoin((opaqueAlpha.cast(VIPS_FORMAT_USHORT) * 257).cast(VIPS_FORMAT_USHORT)), true},
        {"16 bits, one below", colour.cast(VIPS_FORMAT_USHORT).bandjoin((oneBelow.cast(VIPS_FORMAT_USHORT) * 257 + 256).cast(VIPS_FORMAT_USHORT)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WatchedPixels watched(c.pixels);
        // copy_memory pulls every pixel through the watched image. readOnlyOpaque reports only on
        // what was read, so this call must come first.
        watched.image().copy_memory();
        EXPECT_EQ(watched.readOnlyOpaque(), c.opaque);
    }
}

TEST(Encoding, EveryTypeReadsBackAtItsSizeAndResolution)
{
    struct Case {
        unsigned type;
        const char* loader;
    };
    // The loader name that vips records shows which format was written. BMP is read back through
    // the ImageMagick loader.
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
                // xres is in pixels per millimetre, so multiplying by 25.4 gives dpi. Only these
                // three types are checked for resolution.
                EXPECT_NEAR(back.xres() * 25.4, 144, 0.5) << c.loader;
            }
            // JPEG has no alpha; the others keep it exactly when there is one to keep.
            if (c.type == BitmapFileType::PNG || c.type == BitmapFileType::TIFF) {
                // PNG and TIFF keep an alpha band exactly when the bitmap is not opaque.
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
    // Quality 0.1 must give fewer than half the bytes of quality 1.0.
    EXPECT_LT(small.size(), best.size() / 2);
}

TEST(Encoding, JpegShowsTransparencyAsWhite)
{
    // Four zero bands make every pixel black and fully transparent.
    const Bitmap clear(VImage::black(8, 8, VImage::option()->set("bands", 4)).cast(VIPS_FORMAT_UCHAR), {8, 8});
    const QByteArray jpeg = encodeBitmap(clear, BitmapFileType::JPEG, 1.0f);
    const VImage back = VImage::new_from_buffer(jpeg.constData(), jpeg.size(), "");
    // Transparency is flattened onto white, and 250 leaves room for compression error.
    EXPECT_GE(back.min(), 250);
}

TEST(Encoding, UnknownTypeGivesNothing)
{
    // HEIF+1 lies past the last known type, so nothing is encoded.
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
    // A missing parent folder makes the write fail.
    EXPECT_FALSE(writeFileAtomically(dir.filePath("missing/out.bin"), "x"));
}

TEST(Encoding, AnUprightImageLeavesItsOldOrientationTagBehind)
{
    QTemporaryDir dir;
    const QString turned = dir.filePath("turned.jpg");
    VImage sideways = (VImage::black(40, 20) + 128).cast(VIPS_FORMAT_UCHAR).copy();
    // The stored 40 × 20 pixels carry a quarter-turn orientation, so loaded upright they are 20
    // wide.
    sideways.set(VIPS_META_ORIENTATION, 6);
    sideways.jpegsave(turned.toUtf8().constData());

    // fromFile applies the turn, so the bitmap holds upright pixels.
    const auto upright = Image::fromFile(turned);
    ASSERT_TRUE(upright);
    for (const unsigned type : {BitmapFileType::JPEG, BitmapFileType::PNG, BitmapFileType::TIFF}) {
        const QByteArray bytes = encodeBitmap(*upright->firstBitmap(), type, 1.0f);
        const VImage back = VImage::new_from_buffer(bytes.constData(), bytes.size(), "");
        EXPECT_EQ(back.width(), 20);
        // An absent tag counts as 1. Any other value would make readers turn the already upright
        // pixels again.
        const int orientation = back.get_typeof(VIPS_META_ORIENTATION) ? back.get_int(VIPS_META_ORIENTATION) : 1;
        EXPECT_EQ(orientation, 1) << type;
    }
}
