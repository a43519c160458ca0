// Turning, cropping and reverting through the editor window, its keys, and its closing. The
// images are ramps whose every pixel names where it came from.

#include "CropImgWCFixture.h"
#include "EditorImageFiles.h"

#include "ColorWell.h"
#include "Defaults.h"
#include "ITSwitch.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "ShareSteps.h"
#include "WidgetFrames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QSlider>
#include <gtest/gtest.h>

using namespace cropimgwc;
using editorfiles::Pixel;
using editorfiles::rampSourceAt;

namespace {

class CropImgWCTransformsTest : public FreshHomeTest {
protected:
    QString rampFile(const char* name, int width, int height, double dpi = 72)
    {
        const QString path = home.filePath(name);
        editorfiles::write(editorfiles::ramp(width, height, dpi), path);
        return path;
    }
    void open(const QString& path)
    {
        openImage(editor, path);
        editor.show();
        QCoreApplication::processEvents();
    }
    Size pixelSize() const { return Utils::pixelSizeForImg(editor.imgToRotateOrCrop()->image()); }
    QString fields() const { return editor.cropSizeWidthTF()->text() + "x" + editor.cropSizeHeightTF()->text(); }
    bool frameCoversTheImage() { return editor.imgCropView()->frame() == editor.boundsFrameForCropView(editor.imgCropView()); }
    // A red stroke across the top-left quarter of the canvas.
    void drawInTopLeft()
    {
        editor.cropVisblSwitch()->setOn(true);
        editor.makeCropViewFitImgBounds();
        editor.brushColorWell()->setColor({1, 0, 0, 1});
        editor.colorChanged();
        editor.brushSizeSlider()->setValue(10);
        AKPaintView* canvas = editor.paintView();
        drag(canvas, QPointF(canvas->width() * 0.1, canvas->height() * 0.15),
             QPointF(canvas->width() * 0.25, canvas->height() * 0.15));
    }
    // Where the drawing lies on the canvas, as fractions of its size from the top left.
    QPointF drawingCentre()
    {
        const QImage drawn = editor.paintView()->drawWithSize({200, 200});
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 128) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        return n ? QPointF(sx / n / 200, sy / n / 200) : QPointF(-1, -1);
    }
    CropImgWC editor;
};

TEST_F(CropImgWCTransformsTest, TurnsPutEveryPixelWhereTheTurnSaysAndTheFrameAndStrokesFollow)
{
    open(rampFile("ramp.png", 1200, 900));
    drawInTopLeft();
    const QPointF before = drawingCentre();

    QTest::mouseClick(editor.findChild<QAbstractButton*>("rotateRightBtn"), Qt::LeftButton);
    ASSERT_EQ(pixelSize(), (Size{900, 1200}));
    const Image& right = *editor.imgToRotateOrCrop()->image();
    // Clockwise: the top-left corner goes to the top right, the bottom left to the top left.
    EXPECT_EQ(rampSourceAt(right, 899, 0), (Pixel{0, 0}));
    EXPECT_EQ(rampSourceAt(right, 0, 0), (Pixel{0, 899}));
    EXPECT_EQ(rampSourceAt(right, 450, 700), (Pixel{700, 899 - 450}));
    EXPECT_EQ(fields(), "900x1200");
    EXPECT_TRUE(frameCoversTheImage());
    const QPointF turned = drawingCentre();
    EXPECT_NEAR(turned.x(), 1 - before.y(), 0.03);
    EXPECT_NEAR(turned.y(), before.x(), 0.03);
    // The screen picture turned the same way: its top right shows the source's top-left corner.
    const QImage picture = editor.imgToRotateOrCrop()->picture();
    EXPECT_EQ(picture.size(), QSize(900, 1200));
    const QColor topRight = picture.pixelColor(899, 0);
    EXPECT_LT(topRight.red() + topRight.green() + topRight.blue(), 6);

    QTest::mouseClick(editor.findChild<QAbstractButton*>("rotateLeftBtn"), Qt::LeftButton);
    QTest::mouseClick(editor.findChild<QAbstractButton*>("rotateLeftBtn"), Qt::LeftButton);
    ASSERT_EQ(pixelSize(), (Size{900, 1200}));
    const Image& left = *editor.imgToRotateOrCrop()->image();
    // Counter-clockwise from the original: the top-right corner goes to the top left.
    EXPECT_EQ(rampSourceAt(left, 0, 0), (Pixel{1199, 0}));
    EXPECT_EQ(rampSourceAt(left, 899, 1199), (Pixel{0, 899}));
    EXPECT_NEAR(drawingCentre().x(), before.y(), 0.03);
    EXPECT_NEAR(drawingCentre().y(), 1 - before.x(), 0.03);
    EXPECT_TRUE(frameCoversTheImage());
}

TEST_F(CropImgWCTransformsTest, AnExifTurnedPhotoTurnsFromItsUprightPicture)
{
    // Stored 1600 × 1200, dark on the left, shown turned clockwise: upright it is dark on top.
    const QString path = home.filePath("turned.jpg");
    editorfiles::writeTurnedJpeg(path, 1600, 1200);
    open(path);
    ASSERT_EQ(pixelSize(), (Size{1200, 1600}));
    editor.rotateBy90Left();
    ASSERT_EQ(pixelSize(), (Size{1600, 1200}));
    const QImage picture = editor.imgToRotateOrCrop()->picture();
    EXPECT_LT(qGray(picture.pixel(20, 600)), 128) << "the top went to the left";
    EXPECT_GT(qGray(picture.pixel(1580, 600)), 160);
    const Image& turned = *editor.imgToRotateOrCrop()->image();
    EXPECT_LT(editorfiles::colourAt(turned, 20, 600)[0], 128);
    EXPECT_GT(editorfiles::colourAt(turned, 1580, 600)[0], 160);
}

TEST_F(CropImgWCTransformsTest, ATypedSizeCropsToExactlyThosePixelsAtAnyResolution)
{
    // 144 dpi: two pixels to a point; larger than the screen picture, which is a scaled copy.
    open(rampFile("retina.tif", 5000, 3000, 144));
    typeInto(editor.cropSizeWidthTF(), "1920");
    typeInto(editor.cropSizeHeightTF(), "1080");
    QTest::mouseClick(editor.findChild<QAbstractButton*>("cropBtn"), Qt::LeftButton);

    ASSERT_EQ(pixelSize(), (Size{1920, 1080}));
    EXPECT_EQ(editor.imgToRotateOrCrop()->image()->size(), (Size{960, 540}));
    EXPECT_EQ(fields(), "1920x1080");
    EXPECT_TRUE(frameCoversTheImage());
    // The typed frame kept its place at the bottom left, where the whole-image frame reached out
    // to a whole point of the screen: it takes the picture's bottom-left pixels, none past it.
    EXPECT_EQ(rampSourceAt(*editor.imgToRotateOrCrop()->image(), 0, 0), (Pixel{0, 3000 - 1080}));
    // The screen picture follows from the small copy at once and is made sharp off the main thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.imgToRotateOrCrop()->picture().width() == 1920; }, 5000));
}

// A frame typed to size and placed against any edge, or left where typing put it, takes exactly
// the image pixels it frames: none repeated past the edge, none shifted, at a display scale where
// one screen point is several image pixels.
TEST_F(CropImgWCTransformsTest, EveryAlignmentCropsExactlyTheFramedPixels)
{
    const QString path = rampFile("coordinates.png", 4000, 3000);
    open(path);
    ASSERT_LT(CropImgWC::getScaleForRealImgSize_incell({4000, 3000}, boundsOf(editor.imgToRotateOrCrop())), 0.34);
    const vips::VImage source = vips::VImage::new_from_file(path.toUtf8().constData());
    // Two window sizes: the image lands between whole points differently in each.
    for (const QSize window : {QSize(1042, 700), QSize(1100, 760)}) {
        editor.resize(window);
        QCoreApplication::processEvents();
        for (const editorfiles::AlignedCrop& c : editorfiles::alignedCrops2000x1500) {
            SCOPED_TRACE(QStringLiteral("%1 in a window %2 wide").arg(c.button ? c.button : "typed only").arg(window.width()).toStdString());
            editor.revertCropChanges();
            typeInto(editor.cropSizeWidthTF(), "2000");
            typeInto(editor.cropSizeHeightTF(), "1500");
            if (c.button)
                editor.findChild<QAbstractButton*>(c.button)->click();
            editor.cropImage();
            const std::shared_ptr<Image> cropped = editor.imgToRotateOrCrop()->image();
            ASSERT_EQ(Utils::pixelSizeForImg(cropped), (Size{2000, 1500}));
            const vips::VImage colour = cropped->firstBitmap()->pixels().extract_band(0, vips::VImage::option()->set("n", 3));
            const Pixel first = rampSourceAt(*cropped, 0, 0), last = rampSourceAt(*cropped, 1999, 1499);
            EXPECT_EQ((colour == source.extract_area(c.x, c.y, 2000, 1500)).min(), 255)
                << "source " << first.x << "," << first.y << " to " << last.x << "," << last.y;
        }
    }
}

TEST_F(CropImgWCTransformsTest, RevertBringsBackTheFileAndKeepsTheImageWhenTheFileIsGone)
{
    const QString path = rampFile("revert.png", 1200, 900);
    open(path);
    editor.rotateBy90right();
    typeInto(editor.cropSizeWidthTF(), "300");
    editor.cropImage();
    drawInTopLeft();
    editor.cropVisblSwitch()->setOn(false);

    editor.revertCropChanges();
    EXPECT_EQ(pixelSize(), (Size{1200, 900}));
    EXPECT_EQ(rampSourceAt(*editor.imgToRotateOrCrop()->image(), 0, 0), (Pixel{0, 0}));
    EXPECT_FALSE(editor.paintView()->hasDrawings());
    EXPECT_EQ(fields(), "1200x900");
    EXPECT_TRUE(frameCoversTheImage());
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.imgToRotateOrCrop()->picture().width() == 1200; }, 5000));

    editor.rotateBy90Left();
    QFile::remove(path);
    editor.revertCropChanges();
    EXPECT_EQ(pixelSize(), (Size{900, 1200})) << "the turned image stays when its file has gone";
}

TEST_F(CropImgWCTransformsTest, ATurnOrCropThatYieldsNoImageKeepsTheImage)
{
    // Half a point wide at 144 dpi: no turn or crop of it can make an image.
    open(rampFile("sliver.png", 1, 40, 144));
    const std::shared_ptr<Image> shown = editor.imgToRotateOrCrop()->image();
    editor.rotateBy90right();
    editor.cropImage();
    EXPECT_EQ(editor.imgToRotateOrCrop()->image(), shown);
}

// Each key of the window, pressed on the window and on the crop frame, which passes keys on.
TEST_F(CropImgWCTransformsTest, WindowKeys)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(CropImgWC&, const Rect& frameBefore)> check;
    };
    const auto moved = [](double dx, double dy) {
        return [dx, dy](CropImgWC& e, const Rect& before) {
            EXPECT_EQ(e.imgCropView()->frame().origin, (Point{before.minX() + dx, before.minY() + dy}));
            EXPECT_EQ(e.cropSizeWidthTF()->text(), "600");
        };
    };
    const auto size = [](Size expected) {
        return [expected](CropImgWC& e, const Rect&) { EXPECT_EQ(Utils::pixelSizeForImg(e.imgToRotateOrCrop()->image()), expected); };
    };
    const Case cases[] = {
        {"Return crops", Qt::Key_Return, Qt::NoModifier, size({600, 400})},
        {"Enter crops", Qt::Key_Enter, Qt::KeypadModifier, size({600, 400})},
        {"Left", Qt::Key_Left, Qt::NoModifier, moved(-1, 0)},
        {"Right", Qt::Key_Right, Qt::NoModifier, moved(1, 0)},
        {"Down", Qt::Key_Down, Qt::NoModifier, moved(0, -1)},
        {"Up", Qt::Key_Up, Qt::NoModifier, moved(0, 1)},
        {"Ctrl+W closes", Qt::Key_W, Qt::ControlModifier, [](CropImgWC& e, const Rect&) { EXPECT_FALSE(e.isVisible()); }},
        {"Ctrl+Z reverts", Qt::Key_Z, Qt::ControlModifier,
         [](CropImgWC& e, const Rect&) { EXPECT_EQ(rampSourceAt(*e.imgToRotateOrCrop()->image(), 0, 0), (Pixel{0, 0})); }},
        {"Ctrl+Left turns left", Qt::Key_Left, Qt::ControlModifier, size({900, 1200})},
        {"Ctrl+Right turns right", Qt::Key_Right, Qt::ControlModifier, size({900, 1200})},
        {"Ctrl+R offers the resize", Qt::Key_R, Qt::ControlModifier,
         [](CropImgWC& e, const Rect&) { EXPECT_TRUE(e.resizeimgPopover()->isShown()); }},
        {"Ctrl+S saves", Qt::Key_S, Qt::ControlModifier,
         [](CropImgWC&, const Rect&) {
             EXPECT_TRUE(QTest::qWaitFor([] { return QFile::exists(Utils::tavrikFolderInsidePictures() + "/keys.png"); }, 5000));
         }},
    };
    const QString path = rampFile("keys.png", 1200, 900);
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    for (bool onCropFrame : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onCropFrame ? " on the crop frame" : " on the window"));
            CropImgWC window;
            openImage(window, path);
            window.rotateBy90right();
            window.rotateBy90right();
            window.show();
            QCoreApplication::processEvents();
            typeInto(window.cropSizeWidthTF(), "600");
            typeInto(window.cropSizeHeightTF(), "400");
            window.cropFrameWithAlignment(CropAlignCenter);
            window.cropSizeWidthTF()->clearFocus();
            const Rect before = window.imgCropView()->frame();
            QTest::keyClick(onCropFrame ? static_cast<QWidget*>(window.imgCropView()) : &window, c.key, c.modifiers);
            c.check(window, before);
            QFile::remove(Utils::tavrikFolderInsidePictures() + "/keys.png");
        }
    }
}

TEST_F(CropImgWCTransformsTest, ReturnInTheFields)
{
    open(rampFile("fields.png", 1200, 900));
    // Drawing mode: Return does not crop.
    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    typeInto(editor.cropSizeWidthTF(), "500");
    QTest::keyClick(editor.cropSizeWidthTF(), Qt::Key_Return);
    EXPECT_EQ(pixelSize(), (Size{1200, 900}));

    // A new preset's size is typed for the preset only: Return adds it and crops nothing.
    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    editor.addCropFrameSize(editor.addCropFrameView());
    ASSERT_TRUE(editor.addSizePopOver()->isShown());
    typeInto(editor.frameToSaveWidthTxtfld(), "200");
    typeInto(editor.frameToSaveHeightTxtfld(), "150");
    QTest::keyClick(editor.frameToSaveWidthTxtfld(), Qt::Key_Return);
    EXPECT_EQ(pixelSize(), (Size{1200, 900}));
    EXPECT_GE(editor.cropFramesPopUpBtn()->findText("200x150"), 1);
    EXPECT_FALSE(editor.addSizePopOver()->isShown());

    typeInto(editor.cropSizeWidthTF(), "500");
    QTest::keyClick(editor.cropSizeWidthTF(), Qt::Key_Return);
    EXPECT_EQ(pixelSize(), (Size{500, 900}));
    EXPECT_EQ(editor.cropSizeWidthTF()->text(), "500") << "a crop, not a refit to the old size";
}

TEST_F(CropImgWCTransformsTest, ArrowsStepASizeFieldWithinOneAndTheImageSide)
{
    open(rampFile("steps.png", 1200, 900));
    struct Case {
        QLineEdit* field;
        const char* start;
        Qt::Key key;
        const char* expected;
    };
    const Case cases[] = {
        {editor.cropSizeWidthTF(), "1199", Qt::Key_Up, "1200"},
        {editor.cropSizeWidthTF(), "1200", Qt::Key_Up, "1200"},
        {editor.cropSizeHeightTF(), "900", Qt::Key_Up, "900"},
        {editor.cropSizeWidthTF(), "2", Qt::Key_Down, "1"},
        {editor.cropSizeWidthTF(), "1", Qt::Key_Down, "1"},
        {editor.cropSizeHeightTF(), "0", Qt::Key_Down, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.key == Qt::Key_Up ? " up" : " down"));
        c.field->setFocus();
        c.field->setText(c.start);
        QTest::keyClick(c.field, c.key);
        EXPECT_EQ(c.field->text(), c.expected);
    }
}

TEST_F(CropImgWCTransformsTest, ClosingPostsOnceAndLeavesNoShareFile)
{
    const QString path = rampFile("close.png", 1200, 900);
    open(path);
    int posts = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, "cropWindowClosed", [&](const Notification&) { ++posts; });
    ASSERT_TRUE(shareAnd(editor, [&] { editor.closeVisibleModalOverlay(); }));
    const QString share = Utils::pathForEditedImgToShare("close.png");
    ASSERT_TRUE(QFile::exists(share));

    QTest::keyClick(&editor, Qt::Key_W, Qt::ControlModifier);
    editor.close();
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(QFile::exists(share));
    EXPECT_FALSE(editor.imgToRotateOrCrop()->image());
}

} // namespace
