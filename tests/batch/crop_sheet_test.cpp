// The crop sheet over the batch window, stepping through a list of real files: the frame per
// image, alignment, typed sides, crop, save and skip, and the end of the list.

#include "BatchFixture.h"
#include "../editor/EditorImageFiles.h"
#include "CropFrameGeometry.h"
#include "CropOneByOnePanel.h"
#include "CropView.h"
#include "EditorNames.h"
#include "FakeWorkspace.h"
#include "ImageView.h"
#include "Log.h"
#include "Popover.h"
#include "WidgetFrames.h"

#include <QComboBox>
#include <QPointer>
#include <cmath>

using namespace batchtest;

namespace {

class CropSheetTest : public BatchWindowTest {
protected:
    void SetUp() override
    {
        BatchWindowTest::SetUp();
        setLogSink([this](const std::string& line) { logged << QString::fromStdString(line); });
        setSwitch(window->cropPreviewSwitch(), true);
    }
    void TearDown() override
    {
        setLogSink({});
        BatchWindowTest::TearDown();
    }
    CropOneByOnePanel* open(const QString& width, const QString& height)
    {
        window->cropWidthTxtFld()->setText(width);
        window->cropHightTxtFld()->setText(height);
        QTest::mouseClick(window->startCropBtn(), Qt::LeftButton);
        return window->cropOnebyOnePanel();
    }
    QAbstractButton* button(CropOneByOnePanel* sheet, const char* name)
    {
        return sheet->findChild<QAbstractButton*>(name);
    }
    QString fields(CropOneByOnePanel* sheet)
    {
        return sheet->cropSizeWidthTF()->text() + "x" + sheet->cropSizeHeightTF()->text();
    }
    int ends() const { return int(logged.count("Cancel button tapped") + logged.count("Done button tapped")); }

    QStringList logged;
};

// The mean of each band over a square of `side` pixels at (x, y) from the top left, upright.
std::vector<double> patchMean(const QString& path, int x, int y, int side)
{
    const vips::VImage image = vips::VImage::new_from_file(path.toUtf8().constData()).autorot();
    std::vector<double> means;
    for (int band = 0; band < 3; ++band)
        means.push_back(image.extract_area(x, y, side, side)[band].avg());
    return means;
}

} // namespace

TEST_F(CropSheetTest, OpensWithTheBatchFrameWhenItFitsTheFirstImage)
{
    window->setImgsToResConvrt({writeImage(file("in/a.png"), photoPixels(1000, 800)),
                                writeImage(file("in/b.png"), photoPixels(1000, 800))});
    struct Case {
        QString width, height, shown;
    };
    const Case cases[] = {
        {"100", "50", "100x50"},
        {"", "", "1000x800"},
        {"1001", "50", "1000x800"},
        {"100", "", "100x800"},
        // "0" is the image's own side, as in the batch crop.
        {"100", "0", "100x800"},
        {"0", "0", "1000x800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.width + "x" + c.height).toStdString());
        CropOneByOnePanel* sheet = open(c.width, c.height);
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet->parentWidget(), window.get());
        EXPECT_EQ(fields(sheet), c.shown);
        EXPECT_EQ(sheet->getcropImgSizeDimensions(), c.shown);
        // No busy state and no too-small check on this road.
        EXPECT_TRUE(alerts->shown.isEmpty());
        EXPECT_FALSE(window->stillrunninOper());
        QTest::keyClick(sheet, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(sheet->isVisible());
        // The batch window hears of the end on its next turn, and lets the sheet go.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->cropOnebyOnePanel(); }, 2000));
        EXPECT_EQ(logged.count("Cancel button tapped"), 1);
        logged.clear();
    }
}

TEST_F(CropSheetTest, StepsThroughPhotosAlignsCropsAndSaves)
{
    // Stored 1200 × 900 sideways: upright it is 900 × 1200.
    const QString photo = writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6);
    const QString shade = writeImage(file("in/shade.png"), photoPixels(1000, 800));
    window->setImgsToResConvrt({photo, shade});
    setPreference("saveImgsToPics", true);
    CropOneByOnePanel* sheet = open("300", "200");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->saveToPicsSwitch()->isOn());
    EXPECT_EQ(Utils::pixelSizeForImg(sheet->imgToRotateOrCrop()->image()), (Size{900, 1200}));
    // The next image is made ready while this one is worked on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->preparedImgIndex() == 1; }, 5000));

    // Top right, then Return in a size field crops: the photo's top-right 300 × 200 pixels.
    QTest::mouseClick(button(sheet, "alignTopRightBtn"), Qt::LeftButton);
    EXPECT_EQ(fields(sheet), "300x200");
    sheet->cropSizeWidthTF()->setFocus();
    QTest::keyClick(sheet->cropSizeWidthTF(), Qt::Key_Return);
    EXPECT_EQ(Utils::pixelSizeForImg(sheet->imgToRotateOrCrop()->image()), (Size{300, 200}));
    const std::weak_ptr<Image> first = sheet->imgToRotateOrCrop()->image();
    QTest::mouseClick(button(sheet, "saveBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->currentImgIndex() == 1; }, 10000));
    const QString saved = QDir(pictures()).filePath("photo.jpg");
    const Decoded out = decode(saved);
    EXPECT_EQ((std::pair{out.width, out.height}), (std::pair{300, 200}));
    EXPECT_EQ(out.loader, "jpegload");
    const std::vector<double> corner = patchMean(saved, 284, 0, 16);
    const std::vector<double> source = patchMean(photo, 884, 0, 16);
    for (int band = 0; band < 3; ++band)
        EXPECT_NEAR(corner[size_t(band)], source[size_t(band)], 6) << band;

    // Only the shown image and the next are held: the first one has gone.
    EXPECT_TRUE(first.expired());

    // Typing: a side past the image drops its last character; Down stops at 1.
    QLineEdit* width = sheet->cropSizeWidthTF();
    width->setFocus();
    width->clear();
    QTest::keyClicks(width, "5000");
    EXPECT_EQ(width->text(), "500");
    for (const char* low : {"1", "0"}) {
        width->setText(low);
        QTest::keyClick(width, Qt::Key_Down);
        EXPECT_EQ(width->text(), low);
    }
    width->setText("1");
    QTest::keyClick(width, Qt::Key_Up);
    EXPECT_EQ(width->text(), "2");

    // A preset larger than the image is refused and the frame covers the image again.
    sheet->fillPresets({"select size", "4000x", "1000x"});
    sheet->cropFramesPopUpBtn()->setCurrentIndex(1);
    sheet->cropfrPopUpBtnAction();
    EXPECT_EQ(sheet->imageSmallerThanFrameSelectedLbl()->text(), "Image is smaller than the frame selected");
    EXPECT_EQ(sheet->cropFramesPopUpBtn()->currentIndex(), 0);
    EXPECT_EQ(fields(sheet), "1000x800");
    sheet->cropFramesPopUpBtn()->setCurrentIndex(2);
    sheet->cropfrPopUpBtnAction();
    EXPECT_EQ(fields(sheet), "1000x800");

    // Saving the last image ends the sheet, once, even when more clicks follow.
    QTest::mouseClick(button(sheet, "alignBottomLeftBtn"), Qt::LeftButton);
    QTest::mouseClick(button(sheet, "saveBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->sheetEnded(); }, 10000));
    sheet->skipThisImageAndMoveOnToTheNextOne();
    sheet->saveCropRotateResult();
    sheet->cancelAllClicked();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->cropOnebyOnePanel(); }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(namesIn(pictures()), (QStringList{"photo.jpg", "shade.png"}));
    EXPECT_FALSE(window->stillrunninOper());
}

// A typed size placed by each alignment, or where the sheet opens it, crops exactly the framed
// pixels, none repeated past the edge, with several image pixels to a screen point.
TEST_F(CropSheetTest, EveryAlignmentCropsExactlyTheFramedPixels)
{
    const QString path = writeImage(file("in/coordinates.png"), editorfiles::ramp(4000, 3000));
    window->setImgsToResConvrt({path});
    CropOneByOnePanel* sheet = open("2000", "1500");
    ASSERT_TRUE(sheet);
    const vips::VImage source = vips::VImage::new_from_file(path.toUtf8().constData());
    const auto type = [](QLineEdit* field, const char* text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    for (const editorfiles::AlignedCrop& c : editorfiles::alignedCrops2000x1500) {
        SCOPED_TRACE(c.button ? c.button : "as opened");
        if (c.button) {
            sheet->revertCropChanges();
            type(sheet->cropSizeWidthTF(), "2000");
            type(sheet->cropSizeHeightTF(), "1500");
            QTest::mouseClick(button(sheet, c.button), Qt::LeftButton);
        }
        sheet->cropImage();
        const std::shared_ptr<Image> cropped = sheet->imgToRotateOrCrop()->image();
        ASSERT_EQ(Utils::pixelSizeForImg(cropped), (Size{2000, 1500}));
        const vips::VImage colour = cropped->firstBitmap()->pixels().extract_band(0, vips::VImage::option()->set("n", 3));
        const editorfiles::Pixel first = editorfiles::rampSourceAt(*cropped, 0, 0);
        const editorfiles::Pixel last = editorfiles::rampSourceAt(*cropped, 1999, 1499);
        EXPECT_EQ((colour == source.extract_area(c.x, c.y, 2000, 1500)).min(), 255)
            << "source " << first.x << "," << first.y << " to " << last.x << "," << last.y;
    }
}

TEST_F(CropSheetTest, BackOnTheFirstAndSkipOnTheLastEndTheSheetOnTheNextTurn)
{
    window->setImgsToResConvrt({writeImage(file("in/a.png"), photoPixels(1000, 800)),
                                writeImage(file("in/b.jpg"), photoPixels(1200, 1000))});
    const char* roads[] = {"backBtn", "skipBtn"};
    for (const char* road : roads) {
        SCOPED_TRACE(road);
        logged.clear();
        CropOneByOnePanel* sheet = open("", "");
        ASSERT_TRUE(sheet);
        if (QString(road) == "skipBtn")
            QTest::mouseClick(button(sheet, road), Qt::LeftButton);
        EXPECT_FALSE(sheet->sheetEnded());
        QTest::mouseClick(button(sheet, road), Qt::LeftButton);
        EXPECT_TRUE(sheet->sheetEnded());
        EXPECT_EQ(ends(), 0);  // not yet: on the next turn of the event loop
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->cropOnebyOnePanel(); }, 2000));
        EXPECT_EQ(ends(), 1);
    }
    // Each opening is a fresh sheet; typing in the batch window never reaches it.
    CropOneByOnePanel* sheet = open("100", "100");
    ASSERT_TRUE(sheet);
    window->cropWidthTxtFld()->setText("");
    QTest::keyClicks(window->cropWidthTxtFld(), "7");
    EXPECT_EQ(fields(sheet), "100x100");
}

TEST_F(CropSheetTest, SkipOrBackWhileASaveIsWrittenMovesOnceAndTheLastImageIsStillShown)
{
    setPreference("saveImgsToPics", true);
    const Size sizes[] = {{1600, 1200}, {1500, 1100}, {1400, 1000}};
    QStringList list;
    for (const Size& size : sizes)
        list << writeImage(file(QString("in/%1.jpg").arg(size.width)), photoPixels(int(size.width), int(size.height)));
    window->setImgsToResConvrt(list);
    struct Case {
        qint64 savedAt;
        bool skip;  // else Back
        qint64 shown;
    };
    const Case cases[] = {
        {0, true, 1},   // the write landing must not step on to the third image
        {1, false, 0},  // nor back to the second
        {1, true, 2},   // the second-to-last saved, then Skip: the last is shown, not the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("saved at %1, then %2").arg(c.savedAt).arg(c.skip ? "Skip" : "Back").toStdString());
        QPointer<CropOneByOnePanel> sheet = open("", "");
        ASSERT_TRUE(sheet);
        for (qint64 i = 0; i < c.savedAt; ++i)
            sheet->skipThisImageAndMoveOnToTheNextOne();
        const QString saved = QDir(pictures()).filePath(QFileInfo(list[c.savedAt]).fileName());
        QFile::remove(saved);
        sheet->saveCropRotateResult();
        if (c.skip)
            sheet->skipThisImageAndMoveOnToTheNextOne();
        else
            sheet->goBackToPrevImage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saved); }, 10000));
        QTest::qWait(300);
        ASSERT_TRUE(sheet) << "the sheet ended before the last image was shown";
        EXPECT_EQ(sheet->currentImgIndex(), c.shown);
        EXPECT_EQ(Utils::pixelSizeForImg(sheet->imgToRotateOrCrop()->image()), sizes[c.shown]);
        EXPECT_EQ(ends(), 0);
        sheet->cancelAllClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->cropOnebyOnePanel(); }, 2000));
        logged.clear();
    }
}

TEST_F(CropSheetTest, OffersTheCropToolsAloneAndItsSavesAreNotCounted)
{
    const QString photo = writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6);
    const QString bad = writeUnreadableFiles(file("bad")).first();
    window->setImgsToResConvrt({photo, bad});
    CropOneByOnePanel* sheet = open("", "");
    ASSERT_TRUE(sheet);
    for (const char* tool : {"rotateLeftBtn", "rotateRightBtn", "resizeImBtn", "cropVisblSwitch", "brushSizeSlider",
                             "convertBtn", "shareBtn"})
        EXPECT_FALSE(sheet->findChild<QWidget*>(tool)->isVisible()) << tool;

    // The editor's keys for turning and resizing do nothing here.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_R})
        QTest::keyClick(sheet, key, Qt::ControlModifier);
    EXPECT_EQ(Utils::pixelSizeForImg(sheet->imgToRotateOrCrop()->image()), (Size{900, 1200}));
    EXPECT_FALSE(sheet->resizeimgPopover()->isShown());

    // A chosen preset offers no delete button.
    sheet->fillPresets({"select size", "300x200"});
    sheet->cropFramesPopUpBtn()->setCurrentIndex(1);
    sheet->cropfrPopUpBtnAction();
    EXPECT_EQ(fields(sheet), "300x200");
    EXPECT_FALSE(sheet->deleteCropFrBtn()->isVisible());
    // The image's edges for an alignment lie on half points.
    const Rect image = sheet->getImgRect();
    EXPECT_EQ(std::fmod(image.width() * 2, 1.0), 0.0);
    EXPECT_EQ(std::fmod(image.height() * 2, 1.0), 0.0);

    // A save moves on without adding to the saved-images total.
    const qint64 savedBefore = Utils::totalImgsSaved();
    savePanel->answer = file("out/photo.jpg");
    QTest::mouseClick(button(sheet, "saveBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->currentImgIndex() == 1; }, 10000));
    EXPECT_EQ(decode(file("out/photo.jpg")).width, 900);
    EXPECT_EQ(Utils::totalImgsSaved(), savedBefore);

    // An unreadable image asks for no place to save it, and tells of no failed write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->imgToRotateOrCrop()->image(); }, 5000));
    QTest::mouseClick(button(sheet, "saveBtn"), Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(savePanel->shown.size(), 1);
    EXPECT_TRUE(alerts->shown.isEmpty());
    EXPECT_EQ(sheet->currentImgIndex(), 1);
}

TEST_F(CropSheetTest, SavePanelWritesTheChosenFileRevealsItAndStaysOnAFailedWrite)
{
    FakeWorkspace::Record& workspace = FakeWorkspace::install();
    setPreference("revealImgsInFinderSwitch", true);
    const QString photo = writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6);
    window->setImgsToResConvrt({photo, writeImage(file("in/shade.png"), photoPixels(1000, 800))});
    CropOneByOnePanel* sheet = open("500", "");
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->saveToPicsSwitch()->isOn());

    // A folder that cannot be written: the alert names the file and the sheet stays on the image.
    savePanel->answer = "/proc/tavrik/cut.jpg";
    QTest::mouseClick(button(sheet, "saveBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts->shown.isEmpty(); }, 10000));
    EXPECT_EQ(alerts->shown[0].messageText, "cut.jpg could not be saved");
    EXPECT_EQ(sheet->currentImgIndex(), 0);
    ASSERT_EQ(savePanel->shown.size(), 1);
    EXPECT_EQ(savePanel->shown[0].nameFieldValue, "photo");
    EXPECT_EQ(savePanel->shown[0].allowedFileTypes, QStringList{"jpg"});

    savePanel->answer = file("out/cut.jpg");
    QTest::mouseClick(button(sheet, "saveBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->currentImgIndex() == 1; }, 10000));
    // Not cropped before saving: the image is saved as shown, whole and upright.
    const Decoded out = decode(file("out/cut.jpg"));
    EXPECT_EQ((std::pair{out.width, out.height}), (std::pair{900, 1200}));
    EXPECT_EQ(workspace.reveals, QList<QStringList>{{file("out/cut.jpg")}});
    Workspace::setShared(nullptr);
}

TEST_F(CropSheetTest, EveryKindOfUnreadableFileShowsEmptyWritesNothingAndCanBeSkipped)
{
    const QString first = writeImage(file("in/first.png"), photoPixels(400, 300));
    const QString last = writeImage(file("in/last.png"), photoPixels(500, 400));
    setPreference("saveImgsToPics", true);
    for (const QString& bad : writeUnreadableFiles(file("bad"))) {
        // Reached before its screen copy was made, and after.
        for (bool prepared : {false, true}) {
            SCOPED_TRACE((QFileInfo(bad).fileName() + (prepared ? " prepared" : "")).toStdString());
            window->setImgsToResConvrt({first, bad, last});
            CropOneByOnePanel* sheet = open("", "");
            ASSERT_TRUE(sheet);
            if (prepared) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->preparedImgIndex() == 1; }, 5000));
            }
            QTest::mouseClick(button(sheet, "skipBtn"), Qt::LeftButton);
            ASSERT_EQ(sheet->currentImgIndex(), 1);
            // A file cut short or damaged has a header that reads: it shows empty once its pixels fail.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->imgToRotateOrCrop()->image() && fields(sheet) == "x"; }, 5000))
                << fields(sheet).toStdString();
            EXPECT_FALSE(sheet->imgCropView()->isVisible());
            QTest::keyClick(sheet, Qt::Key_Return);
            for (const char* name : {"alignCenterBtn", "refreshCropSizeBtn", "cropBtn", "saveBtn"})
                QTest::mouseClick(button(sheet, name), Qt::LeftButton);
            QTest::qWait(100);
            EXPECT_EQ(sheet->currentImgIndex(), 1);
            EXPECT_EQ(fields(sheet), "x");
            EXPECT_TRUE(namesIn(pictures()).isEmpty());
            QTest::mouseClick(button(sheet, "skipBtn"), Qt::LeftButton);
            EXPECT_EQ(Utils::pixelSizeForImg(sheet->imgToRotateOrCrop()->image()), (Size{500, 400}));
            EXPECT_EQ(fields(sheet), "500x400");
            QTest::keyClick(sheet, Qt::Key_W, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window->cropOnebyOnePanel(); }, 2000));
        }
    }
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(CropSheetTest, KeptMembersAndTheSwitchThatStoresItsSetting)
{
    window->setImgsToResConvrt({writeImage(file("in/a.png"), photoPixels(1000, 800)),
                                writeImage(file("in/b.png"), photoPixels(600, 900))});
    CropOneByOnePanel* sheet = open("200", "100");
    ASSERT_TRUE(sheet);

    expectClicksStoreSaveToPics(sheet->saveToPicsSwitch());

    // The frame back over the whole image, and the fields at its size, each by its own member.
    sheet->centerCropFrameInsideImgView();
    EXPECT_EQ(sheet->imgCropView()->frame(), sheet->boundsFrameForCropView(sheet->imgCropView()));
    EXPECT_EQ(fields(sheet), "200x100") << "the fields are left as they were";
    sheet->swapvaluesImgWH();
    EXPECT_EQ(fields(sheet), "1000x800");
    sheet->goBackToPrevImg();
    EXPECT_FALSE(sheet->sheetEnded());

    // The image view sized for the image at 72 dpi inside its area, the frame fitted to it.
    QWidget* area = sheet->imgToRotateOrCrop()->parentWidget();
    const Rect bounds = boundsOf(area);
    sheet->resizeImgView();
    const Rect placed = frameInParent(sheet->imgToRotateOrCrop());
    const double dpi = Utils::dpiForWindow(sheet);
    EXPECT_EQ(placed, CropFrameGeometry::imageViewFrameToFit({1000, 800}, dpi, bounds));
    EXPECT_LE(placed.width(), bounds.width());
    EXPECT_LE(placed.height(), bounds.height());
    EXPECT_NEAR(placed.width() / placed.height(), 1.25, 0.01);
    EXPECT_EQ(sheet->imgCropView()->frame(), sheet->boundsFrameForCropView(sheet->imgCropView()));

    sheet->showAccessDeclinedByUserAlert();
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "Access to folder denied by user");
    EXPECT_EQ(alerts->shown[0].buttons, QStringList{"Ok"});
}

TEST(ImageViewFrameToFit, KeepsASizeThatFitsAndFitsALargerOneByItsAspect)
{
    const Rect area{10, 20, 400, 300};
    struct Case {
        Size pixels;
        double dpi;
        Rect frame;
    };
    const Case cases[] = {
        {{200, 100}, 72, {110, 120, 200, 100}},   // fits: centred
        {{400, 200}, 144, {110, 120, 200, 100}},  // twice the dpi: half the points
        {{800, 300}, 72, {10, 95, 400, 150}},     // wider than the area: its width
        {{300, 600}, 72, {135, 20, 150, 300}},    // taller: its height
        {{0.5, 100}, 72, {}},                     // a side under one point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels.width);
        EXPECT_EQ(CropFrameGeometry::imageViewFrameToFit(c.pixels, c.dpi, area), c.frame);
    }
}
