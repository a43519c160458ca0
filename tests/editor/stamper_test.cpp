// The CPU brush stamper: how many sprites a segment gets and what they leave in the buffer.

#include "AKPaintControl.h"
#include "BrushStamper.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Premultiplied channels of one buffer pixel.
struct Rgba {
    // The channels are in memory order, and the defaulted == compares all four.
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Reads the four bytes of pixel (x, y) straight from its scan line, without any conversion through
// QColor.
Rgba at(const QImage& image, int x, int y)
{
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// The brush is the control's own hard brush (hardness 1, no eraser), so sprites have the canvas
// brush's shape.
BrushStamper stamperWithBrush(Size size, ColorRGBA color, float pointSize, float brushAlpha = 1)
{
    BrushStamper stamper(size);
    stamper.setBrush(AKPaintControl::brushImageWithHardness_eraser_alpha(1, false, brushAlpha));
    stamper.setColor(color);
    stamper.setPointSize(pointSize);
    return stamper;
}

// The count is length / step rounded up, and at least 1 for a zero length: 10 / 0.51 = 19.6 gives
// 20. A zero, negative, NaN or infinite step on a real length gives 0, and a huge quotient is
// capped at maxSpritesPerSegment.
TEST(SpriteSpacing, CountFollowsLengthOverStepWithSafeLimits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        double length;
        float step;
        int count;
    } cases[] = {
        {0, 0.51f, 1},     {0.3, 0.51f, 1},  {10, 0.51f, 20}, {10, 1, 10},   {10.5, 1, 11},
        {0, 0, 1},         {10, 0, 0},       {10, -1, 0},     {10, nan, 0},  {10, inf, 0},
        {1e12, 0.001f, BrushStamper::maxSpritesPerSegment},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrushStamper::spriteCount(c.length, c.step), c.count) << c.length << " / " << c.step;
}

TEST(SpriteSpacing, SpritesStartAtTheSegmentStartAndLeaveItsEnd)
{
    // Twenty sprites share 10 pixels, 0.5 apart, so the centres run 0, 0.5 … 9.5 and the end point
    // 10 gets none.
    const auto centres = BrushStamper::spriteCentres({0, 0}, {10, 0}, 0.51f);
    ASSERT_EQ(centres.size(), 20u);
    EXPECT_FLOAT_EQ(float(centres[1].x), 0.5f);
    EXPECT_FLOAT_EQ(float(centres.back().x), 9.5f);
    // A 0.1 pixel segment gets one sprite, placed at its start.
    EXPECT_EQ(BrushStamper::spriteCentres({3, 4}, {3.1, 4}, 0.51f), std::vector<Point>{Point(3, 4)});
}

TEST(Stamp, OneSpriteCoversTheBrushDiscAtThePointSize)
{
    BrushStamper stamper = stamperWithBrush({40, 40}, {1, 0, 0, 1}, 20);
    stamper.stamp({20, 20});
    const QImage& buffer = stamper.buffer();
    EXPECT_EQ(at(buffer, 20, 20), (Rgba{255, 0, 0, 255}));
    // 7 pixels above the centre is still fully covered. 11 pixels to the right is outside, and so
    // is (11, 11), about 12.7 pixels from the centre diagonally.
    EXPECT_EQ(at(buffer, 20, 13), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(buffer, 31, 20).a, 0);
    EXPECT_EQ(at(buffer, 11, 11).a, 0);
    // Only pixels with more than half coverage are counted.
    int covered = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            covered += at(buffer, x, y).a > 127;
    // The brush disc fills about 89 % of the sprite's width: r ≈ 8.9 pixels.
    EXPECT_NEAR(covered, M_PI * 8.9 * 8.9, 25);
}

TEST(Stamp, ASpriteOffTheBufferStillDrawsItsVisiblePart)
{
    BrushStamper stamper = stamperWithBrush({40, 40}, {1, 1, 1, 1}, 20);
    // The centre lies 4 pixels left of the buffer. Column 0 is inside the disc, while x = 8 is 12
    // pixels from the centre and outside it.
    stamper.stamp({-4, 20});
    EXPECT_EQ(at(stamper.buffer(), 0, 20).a, 255);
    EXPECT_EQ(at(stamper.buffer(), 8, 20).a, 0);
    stamper.stamp({1e300, -1e300});  // far away: nothing, and no overflow
}

TEST(Stamp, StrokesBlendSourceOverWithTheBrushAlpha)
{
    BrushStamper stamper = stamperWithBrush({100, 50}, {0, 0, 1, 1}, 10, 0.5f);
    // A step of 1000 is far longer than the 0.1 segment, so each drawLine lays exactly one sprite.
    stamper.setPixelStep(1000);  // one sprite per segment
    // drawLine takes points where 0 is the buffer's centre and one unit its width, so (0, 0) lands
    // on pixel (50, 25).
    stamper.drawLine({0, 0}, {0.1, 0});
    EXPECT_EQ(at(stamper.buffer(), 50, 25), (Rgba{0, 0, 128, 128}));
    stamper.drawLine({0, 0}, {0.1, 0});
    // Source-over adds the new 128 over the 128 already there, times (1 - 0.5): 128 + 64 = 192.
    EXPECT_EQ(at(stamper.buffer(), 50, 25), (Rgba{0, 0, 192, 192}));
}

TEST(Stamp, ASeeThroughColourStaysPremultiplied)
{
    BrushStamper stamper = stamperWithBrush({40, 40}, {1, 0, 0, 1}, 20);
    stamper.stamp({20, 20});
    stamper.setColor({0, 0, 1, 0.5f});
    stamper.stamp({20, 20});
    // Half blue over red: half of each, never more colour than coverage.
    EXPECT_EQ(at(stamper.buffer(), 20, 20), (Rgba{128, 0, 128, 255}));
}

TEST(Stamp, ALineRunsFromItsStartToItsEndAndTheEraserTakesItAway)
{
    BrushStamper stamper = stamperWithBrush({100, 50}, {1, 0, 0, 1}, 6);
    // A step of 0.6 is small against the size-6 brush, so sprites overlap into an unbroken line
    // from x 25 to x 75.
    stamper.setPixelStep(0.6f);
    stamper.drawLine({-0.25, 0}, {0.25, 0});
    const QImage painted = stamper.buffer();
    for (int x : {25, 40, 60, 74})
        EXPECT_EQ(at(painted, x, 25), (Rgba{255, 0, 0, 255})) << x;
    // x = 80 lies past the end at 75 by more than the brush's radius of about 2.7 pixels (89 % of
    // 6, halved), and y = 30 is 5 pixels off the line.
    EXPECT_EQ(at(painted, 80, 25).a, 0);
    EXPECT_EQ(at(painted, 50, 30).a, 0);

    // The eraser runs along the same path but takes coverage away. The wider line clears the whole
    // of row 25.
    stamper.setEraser(true);
    stamper.drawLine({-0.3, 0}, {0.3, 0});
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(at(stamper.buffer(), x, 25).a, 0) << x;
}

TEST(Stamp, ABrushWithTwoCoveringStretchesLeavesTheGapBetweenThemClear)
{
    // Two opaque bars, texels 0-2 and 5-7, with a clear gap between them on every row.
    QImage bars(8, 8, QImage::Format_RGBA8888_Premultiplied);
    // The white fill makes every texel opaque, and the loop below clears columns 3 and 4 on each
    // row.
    bars.fill(Qt::white);
    for (int y = 0; y < 8; ++y)
        for (int x : {3, 4})
            bars.setPixelColor(x, y, Qt::transparent);
    // At point size 16 the 8-texel brush spans the 16-pixel-wide buffer, so the cleared columns
    // fall around pixels 7 and 8.
    BrushStamper stamper({16, 8});
    stamper.setBrush(bars);
    stamper.setPointSize(16);
    stamper.setColor({0, 0, 1, 1});
    // Opaque blue first, then half red over it, gives the same (128, 0, 128, 255) as the
    // see-through colour test.
    stamper.stamp({8, 4});
    stamper.setColor({1, 0, 0, 0.5f});
    stamper.stamp({8, 4});
    // Pixels wholly on a bar get half red over blue, those wholly on the gap nothing, and
    // those between a bar and the gap a share of each.
    for (int y = 0; y < 8; ++y) {
        for (int x : {0, 4, 11, 15})
            EXPECT_EQ(at(stamper.buffer(), x, y), (Rgba{128, 0, 128, 255})) << x << "," << y;
        for (int x : {7, 8})
            EXPECT_EQ(at(stamper.buffer(), x, y).a, 0) << x << "," << y;
        for (int x : {5, 6, 9, 10}) {
            EXPECT_GT(at(stamper.buffer(), x, y).a, 0) << x << "," << y;
            EXPECT_LT(at(stamper.buffer(), x, y).a, 255) << x << "," << y;
        }
    }
}

TEST(Stamp, ANullBrushDrawsNothing)
{
    BrushStamper stamper({20, 20});
    // No brush was set, so the stamp leaves the buffer empty instead of failing.
    stamper.setPointSize(10);
    stamper.stamp({10, 10});
    EXPECT_EQ(at(stamper.buffer(), 10, 10).a, 0);
}

}  // namespace
