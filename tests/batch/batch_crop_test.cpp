// Batch crop: the rectangle each alignment cuts, the images too small for the frame, and the run
// from the batch window into real files.

#include "BatchCrop.h"
#include "BatchFixture.h"
#include "BatchWorkers.h"
#include "EditorNames.h"
#include "Popover.h"

#include <QComboBox>
#include <QTimer>
#include <QWhatsThis>

using namespace batchtest;

namespace {

// The mean of each band over a square of `side` pixels at (x, y) from the top left, upright.
std::vector<double> patchMean(const QString& path, int x, int y, int side)
{
    // autorot applies the file's orientation, so the patch is taken from the upright picture and
    // its corners line up with the crop's corners; a JPEG stored 1200 × 900 sideways is read here
    // as 900 × 1200.
    const vips::VImage image = vips::VImage::new_from_file(path.toUtf8().constData()).autorot();
    std::vector<double> means;
    // The square must lie wholly inside the upright image, so callers keep x + side and y + side
    // within its width and height.
    const vips::VImage patch = image.extract_area(x, y, side, side);
    // Only the first three bands are averaged, so any alpha band is left out of the comparison.
    for (int band = 0; band < 3; ++band)
        means.push_back(patch[band].avg());
    return means;
}

// A tolerance of 0 demands the same values, which suits the lossless PNG; the JPEG checks pass 6
// because re-encoding shifts pixel values a little.
void expectNear(const std::vector<double>& a, const std::vector<double>& b, double tolerance)
{
    // ASSERT_EQ only returns from this helper, but it stops the indexing below from running past
    // the shorter vector.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "band " << i;
}

// The alignment popup is filled with five titles, and crop() selects an entry by passing the
// CropAlign value as its index, so the order of these titles must match those values.
class BatchCropTest : public BatchWindowTest {
protected:
    void SetUp() override
    {
        BatchWindowTest::SetUp();
        window->cropFrameAllignmentPopBtn()->addItems({"Center", "Bottom left", "Bottom right", "Top left", "Top right"});
    }
    // Types both sides as text and clicks start, as a user would. It does not wait for the run, so
    // each caller follows it with finish().
    void crop(const QString& width, const QString& height, int alignment)
    {
        window->cropWidthTxtFld()->setText(width);
        window->cropHightTxtFld()->setText(height);
        window->cropFrameAllignmentPopBtn()->setCurrentIndex(alignment);
        // The run can still be going when the click returns (the size-check test sees
        // stillrunninOper() right after it), so results are read only after finish().
        QTest::mouseClick(window->startCropBtn(), Qt::LeftButton);
    }
};

} // namespace

// The rectangle is in pixels with its origin at the bottom left. For a 1000 × 800 image and a 400
// × 300 frame, bottom right gives x = 1000 − 400 = 600 and y = 0, while top left gives y = 800 −
// 300 = 500.
TEST(BatchCrop, AlignmentPlacesTheFrameInPixelsWithYUp)
{
    struct Case {
        Size image;
        BatchCrop::Request request;
        Rect expected;
    };
    // Centre on an odd width is not rounded: (1001 − 400) / 2 = 300.5. A height of 0 takes the
    // image's own 800. The unknown alignment 7 falls back to the centre, (300, 250).
    const Case cases[] = {
        {{1000, 800}, {400, 300, CropAlignBottomRight}, {600, 0, 400, 300}},
        {{1001, 800}, {400, 300, CropAlignCenter}, {300.5, 250, 400, 300}},
        {{1000, 800}, {400, 0, CropAlignTopLeft}, {0, 0, 400, 800}},
        {{1000, 800}, {400, 300, CropAlignTopLeft}, {0, 500, 400, 300}},
        {{1000, 800}, {400, 300, CropAlignTopRight}, {600, 500, 400, 300}},
        {{1000, 800}, {400, 300, CropAlignBottomLeft}, {0, 0, 400, 300}},
        {{1000, 800}, {400, 300, 7}, {300, 250, 400, 300}},
    };
    for (const Case& c : cases) {
        // frameFor first resolves the requested sides against the image, where 0 means the image's
        // own side. The rectangle is then placed from that resolved frame.
        const Rect r = BatchCrop::getImgRectForImgSize_cropFrameSize_alignment(
            c.image, BatchCrop::frameFor(c.request, c.image), c.request.alignment);
        // The alignment is printed with a failure, so the failing case can be identified.
        EXPECT_EQ(r, c.expected) << c.request.alignment;
    }
    // Both "0" and an empty field count as no side at all.
    EXPECT_EQ(BatchCrop::givenSide("0"), 0);
    EXPECT_EQ(BatchCrop::givenSide(""), 0);
    EXPECT_EQ(BatchCrop::givenSide("250"), 250);
}

// A size is compared only for files that can be read. The broken and missing files are never
// listed as too small; they are left for the run to report.
TEST_F(BatchCropTest, TooSmallGoesByPathAndLeavesTheUnreadableToTheRun)
{
    const QStringList paths{writeImage(file("a/exact.png"), photoPixels(1000, 800)),
                            writeImage(file("a/small.png"), photoPixels(999, 800)),
                            writeBytes(file("a/broken.jpg"), "not an image"), file("a/gone.jpg")};
    // A 1000 × 800 frame fits the exact 1000 × 800 image. Only the image one pixel narrower, at
    // 999, is too small.
    EXPECT_EQ(BatchCrop::tooSmallPaths(paths, {1000, 800, CropAlignTopRight}), QStringList{paths[1]});
    // With a width of 1001, both readable images are narrower. The height of 0 stands for each
    // image's own height, so it cannot make an image too small.
    EXPECT_EQ(BatchCrop::tooSmallPaths(paths, {1001, 0, CropAlignCenter}), paths.mid(0, 2));
    // A width of 0 takes the image's own width, and a height of 10 fits both images, so nothing is
    // too small.
    EXPECT_EQ(BatchCrop::tooSmallPaths(paths, {0, 10, CropAlignCenter}), QStringList{});
}

TEST_F(BatchCropTest, MissingAndUnreadableImagesAreNamedWithTheirReasonsNeverCalledSmallOrCropped)
{
    const QString good = writeImage(file("in/good.jpg"), photoPixels(1200, 900));
    const QString broken = writeBytes(file("in/broken.jpg"), "not an image");
    const QString gone = file("in/gone.jpg");
    // Output goes straight to pictures(), so no folder panel is involved.
    usePictures(true);
    struct Case {
        QStringList list;
        QString message;
        QString reasons;
        QStringList written;
    };
    // The heading counts the images not written out of all those given ("2 of 3"), with the
    // singular form for one. The reasons are grouped by kind, and the groups are separated by a
    // blank line.
    const Case cases[] = {
        {{good, broken, gone}, "2 of 3 images were not written",
         "It could not be read as an image:\nbroken.jpg\n\nThe file is missing:\ngone.jpg", {"good.jpg"}},
        {{gone}, "1 image was not written", "The file is missing:\ngone.jpg", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Output and alerts are cleared before each case, so a case sees only its own files and
        // alerts.
        QDir(pictures()).removeRecursively();
        alerts->shown.clear();
        window->setImgsToResConvrt(c.list);
        crop("400", "300", CropAlignCenter);
        finish();
        // The single alert is the run's failure alert. Unreadable and missing files never raise
        // the too-small alert before the run.
        ASSERT_EQ(alerts->shown.size(), 1) << "no alert calls them too small for the frame";
        EXPECT_EQ(alerts->shown[0].messageText, c.message);
        EXPECT_EQ(alerts->shown[0].informativeText, c.reasons);
        EXPECT_EQ(namesIn(pictures()), c.written);
        // Only files that were actually written are offered for revealing.
        EXPECT_EQ(window->revealInFinderPaths().size(), c.written.size());
        EXPECT_TRUE(windowIsIdle());
    }
}

TEST_F(BatchCropTest, EachAlignmentCutsItsCornerOfAPhotoInTheSourceFormat)
{
    const QString png = writeImage(file("in/shade.png"), photoPixels(1000, 800));
    // Stored 1200 × 900 sideways: upright it is 900 × 1200.
    const QString jpeg = writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6);
    window->setImgsToResConvrt({png, jpeg});
    usePictures(true);
    struct Case {
        int alignment;
        int pngX, pngY;    // the rectangle's top-left corner, from the top left, in each image
        int jpegX, jpegY;
    };
    // Corners are given from the top left. For the upright 900 × 1200 JPEG, centre is ((900 − 400)
    // / 2, (1200 − 300) / 2) = (250, 450), and bottom left is (0, 1200 − 300) = (0, 900).
    const Case cases[] = {
        {CropAlignCenter, 300, 250, 250, 450},
        {CropAlignBottomLeft, 0, 500, 0, 900},
        {CropAlignBottomRight, 600, 500, 500, 900},
        {CropAlignTopLeft, 0, 0, 0, 0},
        {CropAlignTopRight, 600, 0, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        QDir(pictures()).removeRecursively();
        crop("400", "300", c.alignment);
        finish();
        const QStringList written = window->revealInFinderPaths();
        // The written paths follow the input order: the PNG first, then the JPEG.
        ASSERT_EQ(written, (QStringList{QDir(pictures()).filePath("shade.png"), QDir(pictures()).filePath("photo.jpg")}));
        EXPECT_EQ(namesIn(pictures()), (QStringList{"photo.jpg", "shade.png"}));
        const Decoded croppedPng = decode(written[0]);
        const Decoded croppedJpeg = decode(written[1]);
        // Both outputs are 400 × 300, so the sideways JPEG was cropped in its upright coordinates.
        EXPECT_EQ((std::pair{croppedPng.width, croppedPng.height}), (std::pair{400, 300}));
        // The loader that decodes each output shows that it kept its source's format.
        EXPECT_EQ(croppedPng.loader, "pngload");
        EXPECT_EQ((std::pair{croppedJpeg.width, croppedJpeg.height}), (std::pair{400, 300}));
        EXPECT_EQ(croppedJpeg.loader, "jpegload");
        // The pixels at the rectangle's corners are the source's own there.
        expectNear(patchMean(written[0], 0, 0, 1), patchMean(png, c.pngX, c.pngY, 1), 0);
        // (399, 299) is the frame's last pixel, which must equal the source pixel at the opposite
        // corner of the rectangle.
        expectNear(patchMean(written[0], 399, 299, 1), patchMean(png, c.pngX + 399, c.pngY + 299, 1), 0);
        // 16-pixel means are compared instead of single pixels because of the JPEG loss. The
        // squares at 384 = 400 − 16 and 284 = 300 − 16 end exactly at the last pixel.
        expectNear(patchMean(written[1], 0, 0, 16), patchMean(jpeg, c.jpegX, c.jpegY, 16), 6);
        expectNear(patchMean(written[1], 384, 284, 16), patchMean(jpeg, c.jpegX + 384, c.jpegY + 284, 16), 6);
        EXPECT_TRUE(windowIsIdle());
    }
    // A side left empty, or 0, is the image's own: full-height strips, never overwriting.
    crop("400", "0", CropAlignTopLeft);
    finish();
    ASSERT_EQ(window->revealInFinderPaths().size(), 2);
    // The files from the loop's last case are still in pictures(), so the new PNG takes the free
    // name "shade 1.png".
    EXPECT_EQ(QFileInfo(window->revealInFinderPaths()[0]).fileName(), "shade 1.png");
    // With a height of 0, each strip keeps its image's full height: 800 for the PNG and 1200 for
    // the upright JPEG.
    EXPECT_EQ(decode(window->revealInFinderPaths()[0]).height, 800);
    EXPECT_EQ(decode(window->revealInFinderPaths()[1]).height, 1200);
}

TEST_F(BatchCropTest, TooSmallImagesAreListedThenSkippedByPathOrNothingStarts)
{
    const QString big = writeImage(file("one/a.png"), photoPixels(1000, 800));
    const QString small = writeImage(file("two/a.png"), photoPixels(300, 200));
    const QString other = writeImage(file("two/b.jpg"), photoPixels(1000, 800));
    const QString broken = writeBytes(file("two/broken.jpg"), "not an image");
    window->setImgsToResConvrt({big, small, other, broken});
    usePictures(true);

    // Back: nothing starts.
    alerts->answers = {AlertSecondButtonReturn};
    crop("400", "300", CropAlignCenter);
    finish();
    // Only one alert appears. The unreadable broken.jpg is not called too small.
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "These images will be skipped:");
    EXPECT_EQ(alerts->shown[0].informativeText,
              "a.png\n\n\n\n* 400x300 crop frame dimensions are too big for the images listed above. \n"
              "Please change width or height values, or just click Continue to proceed");
    EXPECT_EQ(alerts->shown[0].buttons, (QStringList{"Continue", "Back"}));
    // Only the 300 × 200 a.png is below the 400 × 300 frame.
    EXPECT_EQ(window->skippedImgNamesWithDontEnlargeSettingArr(), QStringList{"a.png"});
    EXPECT_TRUE(windowIsIdle());
    // Nothing may be written, whether or not the folder exists.
    EXPECT_FALSE(QDir(pictures()).exists() && !namesIn(pictures()).isEmpty());

    // Continue: the large a.png is cropped although a small image bears its name; no folder panel;
    // the unreadable image is named in the run's failure alert.
    alerts->answers = {AlertFirstButtonReturn};
    crop("400", "300", CropAlignCenter);
    finish();
    EXPECT_TRUE(panel->shown.isEmpty());
    // Images are skipped by path, not by name. The big one/a.png is therefore cropped even though
    // the skipped two/a.png shares its name.
    EXPECT_EQ(namesIn(pictures()), (QStringList{"a.png", "b.jpg"}));
    EXPECT_EQ(decode(QDir(pictures()).filePath("a.png")).width, 400);
    // The alerts are not cleared, so index 0 is the earlier Back alert, index 1 is this run's skip
    // alert, and index 2 is the run's failure alert.
    ASSERT_EQ(alerts->shown.size(), 3);
    EXPECT_EQ(alerts->shown[2].informativeText, "It could not be read as an image:\nbroken.jpg");

    // Every image too small: one alert naming them all, the frame as typed.
    window->setImgsToResConvrt({big, small, other});
    QDir(pictures()).removeRecursively();
    alerts->shown.clear();
    // With an empty height, the alert shows the frame as typed: "4000x", with nothing after the x.
    crop("4000", "", CropAlignCenter);
    finish();
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "a.png\na.png\nb.jpg\n\n");
    EXPECT_EQ(alerts->shown[0].informativeText,
              "Tavrik can not process these images, because 4000x crop frame is too big. \n\n"
              "- select other images or adjust crop frame to appropriate size -");
    EXPECT_FALSE(QDir(pictures()).exists() && !namesIn(pictures()).isEmpty());
    EXPECT_TRUE(windowIsIdle());
}

// The sizes are read in the batch workers under their deadlines: a drawing whose header alone
// takes seconds to read keeps the window busy but answering meanwhile, and is not called too
// small when its deadline passes first. A list dropped meanwhile is the one measured.
TEST_F(BatchCropTest, TheSizeCheckReadsOffTheWindowsThreadWhichKeepsAnswering)
{
    // The drawing declares 3000 × 3000 and holds 400000 rectangles, at x = i % 3000 and y = i /
    // 3000. Only its size makes it slow to read.
    QByteArray drawing = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="3000" height="3000">)svg";
    for (int i = 0; i < 400000; ++i)
        drawing += QByteArray("<rect x=\"") + QByteArray::number(i % 3000) + "\" y=\"" + QByteArray::number(i / 3000)
                   + "\" width=\"3\" height=\"3\"/>";
    drawing += "</svg>";
    const QString slow = writeBytes(file("in/slow.svg"), drawing);
    const QString photo = writeImage(file("in/photo.jpg"), photoPixels(1200, 900));
    // The patience is saved so it can be restored for later tests.
    const WorkerPatience before = WorkerPatience::forRuns();
    // A 500 ms deadline lets the slow drawing's measurement run out before its size is known.
    WorkerPatience::setForRuns({std::chrono::milliseconds(500), std::chrono::milliseconds(0)});
    window->setImgsToResConvrt({slow, photo});
    usePictures(true);
    int ticksWhileBusy = 0;
    QTimer ticker;
    // The timer fires on the window's thread. A tick can therefore count as busy only if that
    // thread's event loop stays free during the check.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileBusy += window->stillrunninOper(); });
    ticker.start(10);
    // Back is queued, so the skip alert ends the run without writing anything.
    alerts->answers = {AlertSecondButtonReturn};
    crop("2000", "1000", CropAlignCenter);
    // Right after the click, the check is still running and no alert has appeared yet.
    EXPECT_TRUE(window->stillrunninOper()) << "the check runs off the window's thread";
    EXPECT_FALSE(window->startCropBtn()->isEnabled());
    EXPECT_TRUE(alerts->shown.isEmpty());
    const QString tiny = writeImage(file("in/tiny.png"), photoPixels(100, 100));
    // The list is swapped while the check runs. The alert must then name tiny.png, which only the
    // new list holds.
    window->setImgsToResConvrt({slow, photo, tiny});
    finish();
    // The saved patience is restored before any ASSERT below can return from the test.
    WorkerPatience::setForRuns(before);
    EXPECT_GT(ticksWhileBusy, 0) << "the window answered while the images were measured";
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "These images will be skipped:");
    // photo.jpg (1200 wide) and tiny.png are narrower than 2000. slow.svg is absent because its
    // deadline passed before its size was read.
    EXPECT_TRUE(alerts->shown[0].informativeText.startsWith("photo.jpg\ntiny.png\n\n\n\n* 2000x1000 crop frame"))
        << alerts->shown[0].informativeText.toStdString();
    EXPECT_TRUE(windowIsIdle());
    EXPECT_FALSE(QDir(pictures()).exists() && !namesIn(pictures()).isEmpty());
}

TEST_F(BatchCropTest, ValidationFolderPanelAndFailuresLeaveTheWindowIdle)
{
    window->setImgsToResConvrt(mixedList());
    // "0" is no side at all.
    crop("0", "0", CropAlignCenter);
    // With no side given, start explains itself in the button's What's This text rather than in an
    // alert.
    EXPECT_TRUE(window->startCropBtn()->whatsThis().startsWith("No crop frame data entered."));
    // The help text is closed so it does not stay over the steps that follow.
    QWhatsThis::hideText();
    EXPECT_TRUE(alerts->shown.isEmpty());
    EXPECT_TRUE(panel->shown.isEmpty());

    // The chosen folder receives the crop; the unreadable file is named in the failure alert.
    panel->answer = file("out");
    QDir().mkpath(panel->answer);
    // Continue is queued in case the run shows a skip alert.
    alerts->answers = {AlertFirstButtonReturn};
    crop("100", "", CropAlignBottomLeft);
    finish();
    // Without usePictures, the folder panel is asked exactly once per run.
    EXPECT_EQ(panel->shown.size(), 1);
    EXPECT_EQ(namesIn(file("out")), (QStringList{"photo.jpg", "shade.png"}));

    // Images that vanish before the run: nothing written, not even an empty file, and idle.
    QDir().mkpath(file("empty"));
    // Calling the run directly bypasses the window's checks, so the run itself must cope with
    // files that are gone or unreadable.
    window->proceedImgs_toCropAndSave_cropSize_align({file("gone.jpg"), file("in/broken.jpg")}, file("empty"), {10, 10},
                                                     CropAlignCenter);
    finish();
    EXPECT_EQ(namesIn(file("empty")), QStringList{});
    EXPECT_TRUE(window->revealInFinderPaths().isEmpty());
    EXPECT_TRUE(windowIsIdle());
}

TEST_F(BatchCropTest, AlignmentHintOpensAndClosesBesideItsButton)
{
    auto* button = window->findChild<QAbstractButton*>("alignHintBtn");
    ASSERT_TRUE(button);
    // With animation off, isShown() changes as soon as the click is handled.
    window->cropAlignHintPopover()->setAnimates(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(window->cropAlignHintPopover()->isShown());
    // A second click on the same button closes the popover.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(window->cropAlignHintPopover()->isShown());
}
