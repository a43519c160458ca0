/*
 * Checks small helpers in Utils against images that libvips builds in memory. It covers rounding
 * to halves and its log line, the drop-hint frame, reading resolution and making 72-dpi copies,
 * interpolated resizing, and paging when a view is saved as PDF. Log lines are caught by setting a
 * sink just around the call under test and removing it again.
 */
#include "Log.h"
#include "Utils.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

// Makes an Image of the given point size that holds one w × h four-band bitmap with every channel
// at 200. Pixels per point set its resolution, so 200 × 100 pixels in 100 × 50 points reads as 72
// × 2 = 144 dpi.
std::shared_ptr<Image> imageAt(int w, int h, Size points)
{
    const vips::VImage pixels = (vips::VImage::black(w, h, vips::VImage::option()->set("bands", 4)) + 200).cast(VIPS_FORMAT_UCHAR);
    return std::make_shared<Image>(points, std::vector{std::make_shared<Bitmap>(pixels, points)});
}

} // namespace

TEST(SmallOperations, RoundsDownToHalvesButNotBelowOneHalf)
{
    std::vector<std::string> logged;
    // The sink is removed before the asserts so that nothing later writes into this vector once it
    // goes out of scope.
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    // 7.9 rounds down to 7.5, 8.0 stays as it is, and 0.2, which would round down to 0, is raised
    // to 0.5.
    EXPECT_FLOAT_EQ(Utils::roundToNearest5Des(7.9f), 7.5f);
    EXPECT_FLOAT_EQ(Utils::roundToNearest5Des(8.0f), 8.0f);
    EXPECT_FLOAT_EQ(Utils::roundToNearest5Des(0.2f), 0.5f);
    setLogSink({});
    EXPECT_EQ(logged.front(), "Rounded> 7.500000");
}

TEST(SmallOperations, DropHintFrameFollowsTheVerticalDelta)
{
    // x stays 60 whatever deltaX is, 40 left of the mouse for an 80-wide frame. Only deltaY moves
    // y: 0 gives 200, 2 gives 280 and -2 gives 20.
    EXPECT_EQ(Utils::getMeDropHereFrameFromDeltaX_y_mouseLoc(0, 0, {100, 200}), Rect(60, 200, 80, 80));
    EXPECT_EQ(Utils::getMeDropHereFrameFromDeltaX_y_mouseLoc(3, 2, {100, 200}), Rect(60, 280, 80, 80));
    EXPECT_EQ(Utils::getMeDropHereFrameFromDeltaX_y_mouseLoc(3, -2, {100, 200}), Rect(60, 20, 80, 80));
}

TEST(SmallOperations, ResolutionAndSeventyTwoDpiCopies)
{
    const auto retina = imageAt(200, 100, {100, 50});  // 144 dpi
    EXPECT_FLOAT_EQ(Utils::getcurrentDPIForImg(retina), 144.0f);
    const double screen = Utils::currentScreenDPI();
    // The copy's size comes from the screen's resolution, not the target: 200 pixels × screen /
    // 72, rounded up.
    const auto at72 = Utils::convertImageTo72dpi_toSize(retina, {10, 10});
    ASSERT_NE(at72, retina);
    EXPECT_EQ(at72->size(), (Size{std::ceil(screen * 200 / 72), std::ceil(screen * 100 / 72)}));
    EXPECT_EQ(retina->firstBitmap()->size(), (Size{100, 50}));  // the source keeps its own
    // A target equal to the image's point size gives back the same object. A 72-dpi image is given
    // back as it is for any target.
    EXPECT_EQ(Utils::convertImageTo72dpi_toSize(retina, {100, 50}), retina);
    const auto plain = imageAt(20, 10, {20, 10});
    EXPECT_EQ(Utils::convertImageTo72dpi_toSize(plain, {5, 5}), plain);
}

TEST(SmallOperations, InterpolatedResizeGivesTheWholePixelSize)
{
    using Utils::InterpolationQuality;
    for (const auto quality : {InterpolationQuality::None, InterpolationQuality::Low, InterpolationQuality::High}) {
        // 31.7 × 9.2 points become 31 × 9 pixels at every quality, and the alpha band keeps its
        // 200 throughout.
        const auto resized = Utils::cw_imageResizedToSize_srcImg_withInterpolationQuality({31.7, 9.2}, imageAt(200, 100, {200, 100}), quality);
        ASSERT_TRUE(resized);
        EXPECT_EQ(resized->pixelSize(), (Size{31, 9}));
        EXPECT_EQ(resized->firstBitmap()->pixels()[3].min(), 200);
    }
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    // A width of 0.5 comes to no whole pixel, so no image is made and the error line is logged
    // instead.
    EXPECT_FALSE(Utils::cw_imageResizedToSize_srcImg_withInterpolationQuality({0.5, 9}, imageAt(4, 4, {4, 4}), InterpolationQuality::Default));
    setLogSink({});
    EXPECT_EQ(logged, std::vector<std::string>{"ERROR: Received NULL CGContextRef"});
}

TEST(SmallOperations, AViewTallerThanAPageTakesSeveralPages)
{
    QTemporaryDir dir;
    QLabel view("Tavrik");
    view.resize(600, 3000);
    ASSERT_TRUE(Utils::saveAsPDF_andDestPAth(&view, dir.filePath("view.pdf")));
    QProcess info;
    info.start("pdfinfo", {dir.filePath("view.pdf")});
    info.waitForFinished();
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo must be on the path, and its "Pages" line must show 3 to 9 pages for the
    // 3000-pixel-tall label.
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+[3-9]"))) << qPrintable(out);
}
