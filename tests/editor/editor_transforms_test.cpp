// The edited image's quarter turns, crop chain and revert, on photo-sized files.

#include "EditorImageFiles.h"
#include "EditorTransforms.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace editorfiles;
using namespace EditorTransforms;

namespace {

class EditorTransformsTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(name); }

    // Writes a ramp picture to ramp.png and loads it back, so each test works on a file-backed
    // image; revert later reloads this same path.
    std::shared_ptr<Image> rampImage(int width, int height, double dpi = 72)
    {
        write(ramp(width, height, dpi), path("ramp.png"));
        return Image::fromFile(path("ramp.png"));
    }

    QTemporaryDir dir;
};

// Where the centre of a source pixel lands under the turn, as a pixel of the turned image.
Pixel turnedPixel(Pixel source, Size sourceSize, bool clockwise)
{
    // Takes the pixel's centre into y-up coordinates, so (0, 0) of a 1200×900 image is (0.5,
    // 899.5).
    const Point centre{source.x + 0.5, sourceSize.height - source.y - 0.5};
    const Point moved = quarterTurn(sourceSize, clockwise).apply(centre);
    const double turnedHeight = sourceSize.width;
    // Flips back to top-down rows using the turned height, which is the source width; int()
    // truncates, so a centre at 1199.5 on a 1200-high image becomes row 0.
    return {int(moved.x), int(turnedHeight - moved.y)};
}

} // namespace

TEST_F(EditorTransformsTest, AQuarterTurnPutsEveryPixelWhereTheMatrixSays)
{
    // At 144 dpi, 1200×900 pixels are 600×450 points.
    const auto image = rampImage(1200, 900, 144);
    ASSERT_TRUE(image);
    const Pixel samples[] = {{0, 0}, {1199, 0}, {0, 899}, {1199, 899}, {517, 301}, {1000, 888}};
    for (const bool clockwise : {true, false}) {
        const auto turned = rotateImg_by90degreesClockwise(image, clockwise);
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->pixelSize(), (Size{900, 1200}));
        EXPECT_EQ(turned->size(), (Size{450, 600})) << "the point size turns too";
        for (const Pixel& p : samples) {
            const Pixel landed = turnedPixel(p, {1200, 900}, clockwise);
            // The ramp lets each turned pixel name the source pixel it came from, so every sample
            // is checked against turnedPixel's prediction.
            EXPECT_EQ(rampSourceAt(*turned, landed.x, landed.y), p) << clockwise << " " << p.x << "," << p.y;
        }
    }
    // Clockwise, the top-left corner goes to the top right; the other way, to the bottom left.
    EXPECT_EQ(rampSourceAt(*rotateImg_by90degreesClockwise(image, true), 899, 0), (Pixel{0, 0}));
    EXPECT_EQ(rampSourceAt(*rotateImg_by90degreesClockwise(image, false), 0, 1199), (Pixel{0, 0}));

    auto fourTimes = image;
    for (int i = 0; i < 4; ++i)
        fourTimes = rotateImg_by90degreesClockwise(fourTimes, true);
    ASSERT_TRUE(fourTimes);
    EXPECT_EQ(fourTimes->pixelSize(), image->pixelSize());
    // Comparing two images gives 255 wherever they are equal, so a minimum of 255 means every band
    // of every pixel came back unchanged after four turns.
    EXPECT_EQ((fourTimes->firstBitmap()->pixels() == image->firstBitmap()->pixels()).min(), 255);
}

TEST_F(EditorTransformsTest, AnExifTurnedPhotoTurnsWhole)
{
    // Photo-sized too, since a turn that read the streamed file out of order shows only there.
    for (const Size stored : {Size{2400, 1600}, Size{300, 200}}) {
        const int w = int(stored.width), h = int(stored.height);
        writeTurnedJpeg(path("turned.jpg"), w, h);
        const auto upright = Image::fromFile(path("turned.jpg"));
        ASSERT_TRUE(upright);
        // The stored w×h file loads upright as h×w, so the orientation tag has been applied.
        ASSERT_EQ(upright->pixelSize(), (Size{stored.height, stored.width}));
        const auto turned = rotateImg_by90degreesClockwise(upright, true);
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->pixelSize(), stored);
        // Dark was on top; clockwise it is on the right. Every corner holds its colour.
        for (const int row : {0, h - 1}) {
            // A tolerance of 8 leaves room for JPEG loss.
            EXPECT_NEAR(colourAt(*turned, 5, row)[0], 230, 8) << w << " " << row;
            EXPECT_NEAR(colourAt(*turned, w - 5, row)[0], 90, 8) << w << " " << row;
        }
        // Cropping the turned photo to its right half goes on through the chain.
        const auto cropped = cropImage_toRect(turned, {w / 2.0, 0, w / 2.0, double(h)});
        ASSERT_TRUE(cropped);
        EXPECT_EQ(cropped->pixelSize(), (Size{w / 2.0, double(h)}));
        // A quarter of the way across the cropped half is still in the dark right side of the
        // turned photo.
        EXPECT_NEAR(colourAt(*cropped, w / 4, h - 1)[0], 90, 8);
    }
}

TEST_F(EditorTransformsTest, ACropTakesTheFramesWholePixelsOnA144DpiImage)
{
    const auto image = rampImage(1200, 1000, 144);  // 600 × 500 points
    ASSERT_TRUE(image);
    struct Case {
        Rect points;
        Size pixels;
        Size resultPoints;
        Pixel topLeftFrom;
    };
    // Crop rectangles are in points with y measured from the bottom, so the top source row is 1000
    // minus the bottom edge in pixels minus the height: 1000 − 41 − 101 = 858. In the last case,
    // 499 pt is 998 px from the bottom, which leaves row 0.
    const Case cases[] = {
        // Halves round away from zero: 10.5 pt is 21 px, 20.25 pt is 40.5 px, so 41.
        {{10.5, 20.25, 100.5, 50.25}, {201, 101}, {101, 50}, {21, 1000 - 41 - 101}},
        {{0, 0, 600, 500}, {1200, 1000}, {600, 500}, {0, 0}},
        {{599, 499, 1, 1}, {2, 2}, {1, 1}, {1198, 0}},
    };
    for (const Case& c : cases) {
        const auto cropped = cropImage_toRect(image, c.points);
        ASSERT_TRUE(cropped);
        EXPECT_EQ(cropped->pixelSize(), c.pixels);
        EXPECT_EQ(cropped->size(), c.resultPoints);
        EXPECT_EQ(rampSourceAt(*cropped, 0, 0), c.topLeftFrom);
        // The far corner is offset from the near one by exactly the crop's size, so the crop
        // copies pixels without scaling them.
        EXPECT_EQ(rampSourceAt(*cropped, int(c.pixels.width) - 1, int(c.pixels.height) - 1),
                  (Pixel{c.topLeftFrom.x + int(c.pixels.width) - 1, c.topLeftFrom.y + int(c.pixels.height) - 1}));
    }

    // The frame as shown: the image drawn at half its points, 7 points into the view.
    const Rect frame = imageRectForCropFrame({7 + 50, 7 + 25, 100, 60}, {7, 7, 300, 250}, 0.5);
    // Worked: the frame's origin less the view's (50, 25), divided by the 0.5 scale, is (100, 50);
    // 100×60 becomes 200×120 points.
    EXPECT_EQ(frame, (Rect{100, 50, 200, 120}));
    // At 144 dpi, 200×120 points are 400×240 pixels.
    EXPECT_EQ(cropImage_toRect(image, frame)->pixelSize(), (Size{400, 240}));
}

// A frame is moved back inside rather than repeating the edge pixels past the picture.
TEST_F(EditorTransformsTest, AFramePastTheEdgeTakesOnlyThePicturesOwnPixels)
{
    const auto image = rampImage(1000, 1000, 144);  // 500 × 500 points
    struct Case {
        Rect points;
        Size pixels;
        Pixel topLeftFrom, bottomRightFrom;
    };
    // The first frame runs 0.5 pt past the right and bottom edges and is moved back to start at
    // 494.5 pt, that is pixel 989. The second starts 2 pt left of the edge and moves to x 0. The
    // third is larger than the picture and is cut to it.
    const Case cases[] = {
        {{495, -0.5, 5.5, 5.5}, {11, 11}, {989, 989}, {999, 999}},
        {{-2, 100, 50, 50}, {100, 100}, {0, 700}, {99, 799}},
        {{-3, -3, 510, 506}, {1000, 1000}, {0, 0}, {999, 999}},
    };
    for (const Case& c : cases) {
        const auto cropped = cropImage_toRect(image, c.points);
        ASSERT_TRUE(cropped);
        ASSERT_EQ(cropped->pixelSize(), c.pixels);
        EXPECT_LE(cropped->size().width, 500);
        EXPECT_EQ(rampSourceAt(*cropped, 0, 0), c.topLeftFrom);
        EXPECT_EQ(rampSourceAt(*cropped, int(c.pixels.width) - 1, int(c.pixels.height) - 1), c.bottomRightFrom);
        // Pixels past the edge are never filled in, so the crop stays fully opaque.
        EXPECT_TRUE(cropped->firstBitmap()->isOpaque());
        EXPECT_EQ(colourAt(*cropped, 0, 0).back(), 255) << "never transparent";
    }
}

TEST_F(EditorTransformsTest, WhatYieldsNoImageAnswersNullSoTheCallerKeepsItsImage)
{
    const auto image = rampImage(1000, 800);
    // An image with a size but no bitmaps, and one under a whole point wide that does have real
    // bitmaps.
    auto noPixels = std::make_shared<Image>(Size{10, 10}, std::vector<std::shared_ptr<Bitmap>>{});
    auto tinyPoints = std::make_shared<Image>(Size{0.5, 10}, image->representations());

    EXPECT_FALSE(rotateImg_by90degreesClockwise(nullptr, true));
    EXPECT_FALSE(rotateImg_by90degreesClockwise(noPixels, false));
    EXPECT_FALSE(rotateImg_by90degreesClockwise(tinyPoints, true));
    EXPECT_FALSE(cropImage_toRect(nullptr, {0, 0, 10, 10}));
    EXPECT_FALSE(cropImage_toRect(noPixels, {0, 0, 10, 10}));
    EXPECT_FALSE(cropImage_toRect(image, {0, 0, 0, 10}));
    EXPECT_FALSE(cropImage_toRect(image, {0, 0, 0.4, 10})) << "no whole point";
    // At 72 dpi, points and pixels are equal, so an oversized crop is cut to the whole 1000×800
    // picture.
    EXPECT_EQ(cropImage_toRect(image, {0, 0, 1e6, 1e6})->pixelSize(), (Size{1000, 800})) << "never more than the picture";
    EXPECT_FALSE(revertedImage(path("gone.png")));
}

TEST_F(EditorTransformsTest, RevertLoadsTheSourceAfreshUndoingEveryChange)
{
    const auto image = rampImage(1200, 900);
    // The in-memory image is turned and cropped, while ramp.png on disk is left untouched.
    const auto changed = cropImage_toRect(rotateImg_by90degreesClockwise(image, true), {0, 0, 300, 300});
    ASSERT_EQ(changed->pixelSize(), (Size{300, 300}));
    const auto reverted = revertedImage(path("ramp.png"));
    ASSERT_TRUE(reverted);
    EXPECT_EQ(reverted->pixelSize(), (Size{1200, 900}));
    // Pixel (1199, 0) mapping to itself shows the reverted image is upright and uncropped.
    EXPECT_EQ(rampSourceAt(*reverted, 1199, 0), (Pixel{1199, 0}));
}

TEST_F(EditorTransformsTest, AResultHoldsItsSourceOnlyUntilItsPixelsAreFirstMade)
{
    auto image = rampImage(1200, 900);
    // The weak pointer observes the source bitmap without keeping it alive.
    const std::weak_ptr<Bitmap> source = image->firstBitmap();
    const auto turned = rotateImg_by90degreesClockwise(cropImage_toRect(image, {0, 0, 600, 900}), false);
    // After this, only the lazy chain of crop and turn still holds the source.
    image.reset();
    EXPECT_FALSE(source.expired()) << "nothing made yet";

    // copy_memory computes the pixels once; after that the result no longer needs, or keeps, its
    // source.
    const vips::VImage once = turned->firstBitmap()->pixelsForOnePass().copy_memory();
    EXPECT_TRUE(source.expired()) << "a chain of edits is not computed again at every use";
    EXPECT_EQ((turned->firstBitmap()->pixelsForOnePass() == once).min(), 255);
    // The 600×900 left half turned counterclockwise puts source (0, 0) at the bottom left, row
    // 599.
    EXPECT_EQ(rampSourceAt(*turned, 0, 599), (Pixel{0, 0}));
}
