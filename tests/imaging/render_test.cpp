/*
 * Tests the Utils rendering helpers: scaling an Image to a pixel size, rendering a FilterImage
 * extent into a bitmap, and compositing one image over another. The pictures are libvips pixels
 * wrapped by imageOf into an Image with a point size. coordinates() stores each pixel's column and
 * row in its colour, so a check can tell where a rendered pixel came from. FilterImage extents and
 * transforms count rows from the bottom, while pixelAt counts them from the top, which the worked
 * numbers in the tests account for.
 */
#include "BitmapEncoding.h"
#include "UtilsRendering.h"

#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

using vips::VImage;

std::shared_ptr<Image> imageOf(const VImage& rgba, Size points, bool opaque = false)
{
    // The point size is given apart from the pixels, so their ratio sets the pixels per point. For
    // example, 200 pixels over 100 points is 2.
    auto bitmap = std::make_shared<Bitmap>(rgba.cast(VIPS_FORMAT_UCHAR), points);
    bitmap->setOpaque(opaque);
    return std::make_shared<Image>(points, std::vector{bitmap});
}

VImage filled(int w, int h, std::vector<double> rgba)
{
    // new_from_image makes a constant image of the same size, with one band per listed value.
    return VImage::black(w, h).new_from_image(rgba).cast(VIPS_FORMAT_UCHAR);
}

// Red = column, green = row from the top, so every pixel tells where it came from.
VImage coordinates(int w, int h)
{
    const VImage xy = VImage::xyz(w, h);
    // Alpha is 255 everywhere. Columns and rows must stay below 256 to fit in 8 bits, which every
    // caller keeps.
    return VImage::bandjoin({xy[0], xy[1], VImage::black(w, h), VImage::black(w, h) + 255}).cast(VIPS_FORMAT_UCHAR);
}

std::vector<double> pixelAt(const Image& image, int x, int yFromTop)
{
    // getpoint returns one value per band in RGBA order.
    return image.firstBitmap()->pixels().getpoint(x, yFromTop);
}

} // namespace

TEST(Scaling, KeepsTheSourcesPixelsPerPoint)
{
    // 200 × 100 pixels at 144 dpi: 100 × 50 points.
    const auto scaled = Utils::scaleImage_toSize(imageOf(coordinates(200, 100), {100, 50}), {50, 50});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixelSize(), (Size{50, 50}));
    EXPECT_EQ(scaled->size(), (Size{25, 25}));
    EXPECT_EQ(scaled->firstBitmap()->size(), (Size{25, 25}));
}

TEST(Scaling, RefusesLessThanOnePixelOrNoImage)
{
    const auto image = imageOf(coordinates(20, 10), {20, 10});
    // Either side below one pixel, a null image or an image without a bitmap gives null.
    EXPECT_FALSE(Utils::scaleImage_toSize(image, {0.5, 10}));
    EXPECT_FALSE(Utils::scaleImage_toSize(image, {10, 0.5}));
    EXPECT_FALSE(Utils::scaleImage_toSize(nullptr, {10, 10}));
    EXPECT_FALSE(Utils::scaleImage_toSize(std::make_shared<Image>(), {10, 10}));
}

TEST(Scaling, EdgesKeepTheirColourDownAndUp)
{
    for (const bool opaque : {false, true}) {
        // Targets go down, up, to a single pixel and to fractions, which are cut down to 37 × 23,
        // as the checks use int().
        for (const Size target : {Size{37, 23}, Size{400, 301}, Size{1, 1}, Size{37.6, 23.9}}) {
            const auto scaled = Utils::scaleImage_toSize(imageOf(filled(200, 100, {200, 30, 10, 255}), {200, 100}, opaque), target);
            ASSERT_TRUE(scaled);
            const VImage& pixels = scaled->firstBitmap()->pixels();
            ASSERT_EQ(pixels.width(), int(target.width));
            ASSERT_EQ(pixels.height(), int(target.height));
            // Resampling must not pull transparency or other colour in at the border, whichever
            // way the opaque flag is set.
            EXPECT_EQ(pixels[3].min(), 255) << "transparent edge at " << target.width << "x" << target.height;
            EXPECT_EQ(pixels[0].min(), 200);
            EXPECT_EQ(pixels[0].max(), 200);
        }
    }
}

TEST(Rendering, AnExtentAwayFromTheOriginStartsAtTheBitmapsOrigin)
{
    const FilterImage source = FilterImage::fromBitmap(*imageOf(coordinates(200, 100), {200, 100})->firstBitmap());
    const FilterImage part = source.cropped(Rect(10, 10, 100, 50));
    ASSERT_EQ(part.extent(), Rect(10, 10, 100, 50));
    // Rendering starts at the extent's own origin (10, 10), not at (0, 0).
    const auto rendered = Utils::NSImageFromCIImage_targSize(part, {100, 50});
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->pixelSize(), (Size{100, 50}));
    // The bottom-left pixel is the source's pixel (10, 10) counted from its bottom left: row 89 from the top.
    EXPECT_EQ(pixelAt(*rendered, 0, 49), (std::vector<double>{10, 89, 0, 255}));
    // The top-right pixel is source column 109, at row 10 + 49 = 59 from the bottom, which is row
    // 100 - 1 - 59 = 40 from the top.
    EXPECT_EQ(pixelAt(*rendered, 99, 0), (std::vector<double>{109, 40, 0, 255}));

    const auto moved = Utils::NSImageFromCIImage_targSize(source.transformed(AffineTransform::translation(10, 10)), {200, 100});
    ASSERT_TRUE(moved);
    // The extent moves with the translation, so rendering it gives back the unmoved pixels.
    EXPECT_EQ(pixelAt(*moved, 3, 4), (std::vector<double>{3, 4, 0, 255}));
}

TEST(Rendering, QuarterTurnsMovePixelsExactly)
{
    const FilterImage source = FilterImage::fromBitmap(*imageOf(coordinates(20, 10), {20, 10})->firstBitmap());
    // x' = y and y' = 20 - x: a clockwise quarter turn of the 20 × 10 source, shifted back into 10
    // × 20. The second transform undoes it.
    const AffineTransform clockwise{0, -1, 1, 0, 0, 20};
    const AffineTransform counterClockwise{0, 1, -1, 0, 10, 0};
    const FilterImage turned = source.transformed(clockwise);
    ASSERT_EQ(turned.extent(), Rect(0, 0, 10, 20));
    const auto image = Utils::NSImageFromCIImage_targSize(turned, {10, 20});
    ASSERT_TRUE(image);
    // Clockwise: the top-left corner goes to the top right, the bottom-left to the top left.
    EXPECT_EQ(pixelAt(*image, 9, 0), (std::vector<double>{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*image, 0, 0), (std::vector<double>{0, 9, 0, 255}));
    const auto back = Utils::NSImageFromCIImage_targSize(turned.transformed(counterClockwise), {20, 10});
    ASSERT_TRUE(back);
    // Turning back restores every pixel to its first place.
    EXPECT_EQ(pixelAt(*back, 7, 3), (std::vector<double>{7, 3, 0, 255}));
}

TEST(Rendering, EndlessOrHugeExtentsGiveNothing)
{
    // clamped() repeats the edge pixels without end, so its extent is unbounded.
    const FilterImage clamped = FilterImage::fromBitmap(*imageOf(filled(4, 4, {1, 2, 3, 255}), {4, 4})->firstBitmap()).clamped();
    EXPECT_FALSE(Utils::NSImageFromCIImage_targSize(clamped, {4, 4}));
    // Too many pixels, an infinite width, an empty image and a target below one pixel each give
    // null.
    EXPECT_FALSE(Utils::NSImageFromCIImage_targSize(clamped.cropped(Rect(0, 0, 100000, 100000)), {4, 4}));
    EXPECT_FALSE(Utils::NSImageFromCIImage_targSize(clamped.cropped(Rect(0, 0, 1.0 / 0.0, 4)), {4, 4}));
    EXPECT_FALSE(Utils::NSImageFromCIImage_targSize(FilterImage(), {4, 4}));
    EXPECT_FALSE(Utils::NSImageFromCIImage_targSize(clamped.cropped(Rect(0, 0, 4, 4)), {0.5, 4}));
    // Far outside a clamped image, its edge colour is still there.
    const auto far = Utils::NSImageFromCIImage_targSize(clamped.cropped(Rect(-50, 70, 3, 3)), {3, 3});
    ASSERT_TRUE(far);
    EXPECT_EQ(pixelAt(*far, 1, 1), (std::vector<double>{1, 2, 3, 255}));
}

TEST(Compositing, TransparentForegroundShowsTheBackground)
{
    // A red square at the bottom left of a transparent layer, over opaque blue.
    const VImage layer = filled(20, 10, {0, 0, 0, 0}).insert(filled(5, 5, {255, 0, 0, 255}), 0, 5);
    // The background is 20 × 10 pixels over 10 × 5 points and the foreground 20 × 10 over 20 × 10.
    // The red square sits at the bottom left of the foreground.
    const auto combined = Utils::combineBgIm_withIm(imageOf(filled(20, 10, {0, 0, 255, 255}), {10, 5}, true), imageOf(layer, {20, 10}));
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->pixelSize(), (Size{20, 10}));
    EXPECT_EQ(combined->size(), (Size{20, 10}));  // the background's pixel size
    EXPECT_EQ(pixelAt(*combined, 2, 8), (std::vector<double>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*combined, 2, 2), (std::vector<double>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(*combined, 15, 8), (std::vector<double>{0, 0, 255, 255}));

    // Half-transparent green over white blends; a wider foreground widens the bitmap.
    const auto wider = Utils::combineBgIm_withIm(imageOf(filled(10, 10, {255, 255, 255, 255}), {10, 10}),
                                                 imageOf(filled(20, 10, {0, 255, 0, 128}), {20, 10}));
    ASSERT_TRUE(wider);
    EXPECT_EQ(wider->pixelSize(), (Size{20, 10}));
    EXPECT_EQ(wider->size(), (Size{10, 10}));
    const std::vector<double> blended = pixelAt(*wider, 5, 5);
    // Green at alpha 128 over white leaves red at about 255 × (1 - 128/255) = 127.
    EXPECT_NEAR(blended[0], 127, 1);
    EXPECT_EQ(blended[1], 255);
    EXPECT_EQ(blended[3], 255);
    const std::vector<double> outside = pixelAt(*wider, 15, 5);
    EXPECT_EQ(outside[1], 255);
    // Where only the wider foreground reaches, nothing lies under it, so its own alpha of 128
    // stays.
    EXPECT_EQ(outside[3], 128);
}

TEST(Compositing, AnEmptyImageGivesNothing)
{
    const auto photo = imageOf(filled(4, 4, {9, 9, 9, 255}), {4, 4});
    // An image without a bitmap, on either side, or a null image gives null.
    EXPECT_FALSE(Utils::combineBgIm_withIm(photo, std::make_shared<Image>()));
    EXPECT_FALSE(Utils::combineBgIm_withIm(nullptr, photo));
}
