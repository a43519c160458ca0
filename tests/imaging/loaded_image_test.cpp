/*
 * Loads small solid-colour files written with libvips through `Image::fromFile`, then checks what
 * scaling, decoding and encoding make of the result. Each test gets a fresh temporary folder from
 * the fixture, and `filled` and `save` build and write the pictures. One test rewrites and then
 * deletes the file between two scales, so the pixels can only come from what was read at load. The
 * others check orientation and resolution before any decoding, input that is not an image, and
 * every output type against `canWriteFileType`.
 */
#include "BitmapEncoding.h"
#include "UtilsOwnFormat.h"
#include "UtilsRendering.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vips/vips8>

// Images loaded from files decode their pixels only when used, and a scale streams them from the
// file's bytes; whatever path the pixels take, they must be the ones the file held when loaded.

namespace {

using vips::VImage;

// The band count follows `values`: three values give an RGB image and four an RGBA one, every
// pixel holding exactly those numbers.
VImage filled(int w, int h, std::vector<double> values)
{
    return VImage::black(w, h).new_from_image(values).cast(VIPS_FORMAT_UCHAR);
}

// libvips picks the format from the path's extension, so ".jpg" and ".png" here choose the
// encoder.
void save(const VImage& image, const QString& path)
{
    image.write_to_file(path.toUtf8().constData());
}

// `QTemporaryDir` deletes its folder when the fixture is destroyed, so no file outlives its test.
class LoadedImageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(LoadedImageTest, KeepsWhatTheFileHeldWhenTheFileChangesOrGoes)
{
    struct Case {
        const char* name;
        VImage content;
        // A JPEG has no alpha, so the opaque case still expects a fourth band of 255.
        std::vector<double> straightPixel;  // what every pixel reads, alpha included
    };
    const Case cases[] = {
        {"opaque.jpg", filled(40, 20, {200, 30, 10}), {200, 30, 10, 255}},
        {"translucent.png", filled(40, 20, {200, 30, 10, 128}), {200, 30, 10, 128}},
    };
    for (const Case& c : cases) {
        save(c.content, path(c.name));
        const auto loaded = Image::fromFile(path(c.name));
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(loaded->pixelSize(), (Size{40, 20})) << c.name;

        // The file now holds an 8 × 8 blue image; a scale that went back to the file would show
        // blue or the wrong size.
        save(filled(8, 8, {0, 0, 255, 255}), path(c.name));  // rewritten with something else
        const auto scaled = Utils::scaleImage_toSize(loaded, {20, 10});
        ASSERT_TRUE(scaled) << c.name;
        QFile::remove(path(c.name));
        const auto scaledAgain = Utils::scaleImage_toSize(loaded, {20, 10});
        ASSERT_TRUE(scaledAgain) << c.name;

        for (const auto& image : {scaled, scaledAgain}) {
            // (10, 5) is the middle of the 20 × 10 result; the tolerance of 2 allows for JPEG
            // loss.
            const std::vector<double> pixel = image->firstBitmap()->pixels().getpoint(10, 5);
            for (size_t band = 0; band < 4; ++band)
                EXPECT_NEAR(pixel[band], c.straightPixel[band], 2) << c.name << " band " << band;
        }
        // Decoded in memory at last: four bands, alpha included, as every bitmap has.
        const VImage& pixels = loaded->firstBitmap()->pixels();
        ASSERT_EQ(pixels.bands(), 4) << c.name;
        EXPECT_NEAR(pixels.getpoint(39, 19)[0], c.straightPixel[0], 2) << c.name;
        // Alpha is compared exactly through its minimum: every pixel must be 255 for the JPEG and
        // 128 for the PNG.
        EXPECT_EQ(pixels[3].min(), c.straightPixel[3]) << c.name;
        // Once in memory, a scale reads the same pixels from there.
        const auto fromMemory = Utils::scaleImage_toSize(loaded, {20, 10});
        ASSERT_TRUE(fromMemory) << c.name;
        // `==` gives 255 in every band where the two images agree, so a minimum of 255 means all
        // pixels match.
        EXPECT_EQ((fromMemory->firstBitmap()->pixels() == scaled->firstBitmap()->pixels()).min(), 255) << c.name;
    }
}

// At 144 dpi each pixel is half a point: 30 × 60 pixels give 15 × 30 points. The scale to 15 × 30
// pixels keeps that resolution, hence 7.5 × 15.
TEST_F(LoadedImageTest, IsUprightAndSizedByItsResolutionBeforeAnyDecoding)
{
    // Stored 60 wide, dark on the left and light on the right, to be shown turned clockwise:
    // upright it is 30 wide and 60 high, dark on top.
    VImage stored = filled(60, 30, {20, 20, 20}).insert(filled(30, 30, {230, 230, 230}), 30, 0)
                        .copy(VImage::option()->set("xres", 144 / 25.4)->set("yres", 144 / 25.4));
    stored.set(VIPS_META_ORIENTATION, 6);
    save(stored, path("turned.jpg"));

    const auto loaded = Image::fromFile(path("turned.jpg"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelSize(), (Size{30, 60}));
    EXPECT_EQ(loaded->size(), (Size{15, 30}));
    EXPECT_TRUE(loaded->firstBitmap()->isOpaque());

    const auto scaled = Utils::scaleImage_toSize(loaded, {15, 30});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), (Size{7.5, 15}));
    // Column 7 at row 3 lies in the dark half that orientation 6 puts on top; row 26 of 30 lies in
    // the light half below.
    EXPECT_LT(scaled->firstBitmap()->pixels().getpoint(7, 3)[0], 40);
    EXPECT_GT(scaled->firstBitmap()->pixels().getpoint(7, 26)[0], 210);
}

// PNG stores whole pixels per metre, so 72 dpi is kept as 2835; the exact expectation, for
// instance 400 × 300 points at 144 dpi, holds only if that rounding does not show.
TEST_F(LoadedImageTest, APngsWholePixelsPerMetreReadAsTheDpiItWasSavedAt)
{
    for (const double dpi : {72.0, 144.0, 300.0}) {
        save(filled(800, 600, {90, 90, 90}).copy(VImage::option()->set("xres", dpi / 25.4)->set("yres", dpi / 25.4)),
             path("screen.png"));
        const auto loaded = Image::fromFile(path("screen.png"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->size(), (Size{800 * 72 / dpi, 600 * 72 / dpi})) << dpi;
    }
}

TEST_F(LoadedImageTest, WhatHoldsNoImageLoadsAsNothing)
{
    QFile text(path("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image at all");
    text.close();
    // Opening for writing creates an empty file, which the temporary `QFile` closes at the end of
    // the statement.
    QFile(path("empty.jpg")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(Image::fromFile(path("notes.png")));
    EXPECT_FALSE(Image::fromFile(path("empty.jpg")));
    EXPECT_FALSE(Image::fromFile(path("missing.jpg")));
    // A folder path is tried as well as a missing one.
    EXPECT_FALSE(Image::fromFile(dir.path()));
}

TEST_F(LoadedImageTest, EveryOutputTypeEncodesAtTheImagesSize)
{
    save(filled(30, 20, {90, 160, 40}), path("photo.png"));
    const auto loaded = Image::fromFile(path("photo.png"));
    ASSERT_TRUE(loaded);
    // The loop goes one past `HEIF`, and every type must agree with `canWriteFileType` about
    // whether bytes come out.
    for (unsigned type = 0; type <= BitmapFileType::HEIF + 1; ++type) {
        const QByteArray bytes = Utils::convertImg_toType_compressedBy(loaded, type, 0.8f);
        EXPECT_EQ(Utils::canWriteFileType(type), !bytes.isEmpty()) << type;
        if (type > BitmapFileType::HEIF) {
            EXPECT_TRUE(bytes.isEmpty()) << type;
            continue;
        }
        ASSERT_FALSE(bytes.isEmpty()) << type;
        // The empty option string lets libvips recognise the format from the bytes alone.
        const VImage back = VImage::new_from_buffer(bytes.constData(), bytes.size(), "");
        EXPECT_EQ(back.width(), 30) << type;
        EXPECT_EQ(back.height(), 20) << type;
        // Green is checked within 6 because lossy types shift it slightly.
        EXPECT_NEAR(back.getpoint(15, 10)[1], 160, 6) << type;
    }
    // A null image gives empty bytes, not a crash.
    EXPECT_TRUE(Utils::convertImg_toType_compressedBy(nullptr, BitmapFileType::PNG, 1.0f).isEmpty());
}
