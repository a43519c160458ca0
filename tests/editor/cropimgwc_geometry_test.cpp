// The editor window's geometry: the crop frame and canvas over the displayed image, the
// crop-size fields and the crop frame following each other, the alignment choices, and the
// mouse going to the crop frame or the canvas by drawing mode.

#include "CropImgWCFixture.h"

#include "CropSuper.h"
#include "ITSwitch.h"
#include "NotificationCenter.h"
#include "QtGeometry.h"
#include "WidgetFrames.h"

#include <QAbstractButton>
#include <functional>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

// The editor starts hidden; each test opens its own image in the fresh home.
class CropImgWCGeometryTest : public FreshHomeTest {
protected:
    CropImgWC editor;
};

TEST_F(CropImgWCGeometryTest, FitCoversTheDisplayedImageWithTheMarginBeforeAndAfterShowing)
{
    struct Case {
        int width, height;
        double dpi;
    };
    // Three cases: a small image, the same point size at 144 dpi, and an image too wide for the
    // view, which is scaled down.
    for (const Case c : {Case{400, 300, 72}, Case{800, 600, 144}, Case{3000, 1000, 72}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi);
        openImage(editor, makeImageFile(home, "fit.jpg", c.width, c.height, c.dpi));
        // The same checks run before showing and after a show and layout, so the fit must hold
        // both times.
        for (bool shown : {false, true}) {
            if (shown) {
                editor.resize(1100, 760);
                editor.show();
                QCoreApplication::processEvents();
            }
            const Rect image = editor.getImgRect();
            const Rect frame = editor.imgCropView()->frame();
            EXPECT_GT(image.width(), 1);
            EXPECT_EQ(frame, editor.boundsFrameForCropView(editor.imgCropView()));
            // The crop frame reaches 5 points past the image's left and top edges. Coordinates are
            // y-up, so the top is maxY.
            EXPECT_NEAR(frame.minX(), image.minX() - 5, 1);
            EXPECT_NEAR(frame.maxY(), image.maxY() + 5, 1);
            // The canvas fills the crop frame less its 5-point margin on every side.
            EXPECT_EQ(frameInParent(editor.paintView()), frame.insetBy(5, 5));
            // Never enlarged; scaled down to fit the view only when larger than it.
            const float scale = CropImgWC::getScaleForRealImgSize_incell(editor.imgToRotateOrCrop()->image()->size(),
                                                                         boundsOf(editor.imgToRotateOrCrop()));
            EXPECT_LE(scale, 1.0f);
            // Worked example: 800 pixels at 144 dpi is 400 points, times the scale; 3000 at 72 dpi
            // is 3000 points, times a scale below 1.
            EXPECT_NEAR(image.width(), c.width * 72 / c.dpi * scale, 0.2);
        }
        editor.hide();
        // Shrinking back to the minimum size makes the next case's unshown check start from the
        // same window size.
        editor.resize(editor.minimumSize());
    }
}

TEST_F(CropImgWCGeometryTest, CropSizeFieldsFollowTheFrameAndTheFrameFollowsTheFields)
{
    // At 144 dpi each point of the image holds two pixels.
    for (const double dpi : {72.0, 144.0}) {
        SCOPED_TRACE(dpi);
        // r is the number of pixels per point: 1 at 72 dpi, 2 at 144.
        const double r = dpi / 72;
        openImage(editor, makeImageFile(home, "fields.jpg", int(400 * r), int(300 * r), dpi));
        editor.show();
        QCoreApplication::processEvents();
        editor.updateCropSizeValues();
        EXPECT_EQ(editor.cropSizeWidthTF()->text(), QString::number(int(400 * r)));
        EXPECT_EQ(editor.cropSizeHeightTF()->text(), QString::number(int(300 * r)));

        typeInto(editor.cropSizeWidthTF(), QString::number(int(150 * r)));
        typeInto(editor.cropSizeHeightTF(), QString::number(int(100 * r)));
        // The fields hold pixels and the crop frame holds points, so at 144 dpi, typing 300 × 200
        // gives 150 × 100.
        EXPECT_EQ(editor.imgCropView()->cropFrame().size, (Size{150, 100}));

        // Dragging the top-right handle 30 points left and 20 down.
        CropSuper* background = editor.windBckgrView();
        const Rect frame = editor.imgCropView()->frame();
        // The top-right handle's centre sits 5 points in from the frame's corner; Qt's y runs
        // downward, so it is taken from the widget's height.
        const QPointF handle(frame.maxX() - 5, background->height() - (frame.maxY() - 5));
        drag(background, handle, handle + QPointF(-30, 20));
        // Moving the handle 30 left and 20 down in Qt coordinates takes 150 × 100 to 120 × 80.
        EXPECT_EQ(editor.imgCropView()->cropFrame().size, (Size{120, 80}));
        EXPECT_EQ(editor.cropSizeWidthTF()->text(), QString::number(int(120 * r)));
        EXPECT_EQ(editor.cropSizeHeightTF()->text(), QString::number(int(80 * r)));
        editor.hide();
    }
}

TEST_F(CropImgWCGeometryTest, TypedCropSizesNeverExceedTheImage)
{
    openImage(editor, makeImageFile(home, "limits.jpg", 1000, 600, 72));
    editor.show();
    QLineEdit* width = editor.cropSizeWidthTF();
    struct Case {
        const char* typed;
        const char* expected;
    };
    // A fourth digit that makes the side too wide is dropped; text still too wide takes the
    // whole side; an emptied field takes the whole side.
    for (const Case c : {Case{"1234", "123"}, Case{"1000", "1000"}, Case{"", "1000"}}) {
        SCOPED_TRACE(c.typed);
        typeInto(width, QString::fromLatin1(c.typed));
        EXPECT_EQ(width->text(), QString::fromLatin1(c.expected));
    }
    // setText bypasses typing, so textDidChange is called by hand to clamp 99999 to the full
    // width.
    width->setText("99999");
    editor.textDidChange();
    EXPECT_EQ(width->text(), "1000");
}

TEST_F(CropImgWCGeometryTest, WithoutAMeasurableImageTheFieldsAndFrameAreLeftAlone)
{
    for (bool withTinyImage : {false, true}) {
        SCOPED_TRACE(withTinyImage);
        if (withTinyImage)
            openImage(editor, makeImageFile(home, "tiny.jpg", 1, 1, 144));  // half a point wide
        editor.cropSizeWidthTF()->setText("123");
        editor.cropSizeHeightTF()->setText("");
        const Rect before = editor.imgCropView()->frame();
        editor.updateCropSizeValues();
        editor.swapvaluesImgWH();
        editor.textDidChange();
        EXPECT_EQ(editor.cropSizeWidthTF()->text(), withTinyImage ? "1" : "123");
        EXPECT_EQ(editor.imgCropView()->frame(), before);
    }
}

TEST_F(CropImgWCGeometryTest, AtAnyWindowSizeTheRefittedFrameCoversAndReadsAsTheWholeImage)
{
    // Shown at about a third of its size, one point of the frame is three pixels of the image.
    openImage(editor, makeImageFile(home, "big.jpg", 3001, 1999, 72));
    editor.show();
    for (const QSize size : {QSize(1200, 700), QSize(1101, 703), QSize(1333, 811)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // The field is set to a wrong value without notification, so the next check shows that the
        // resize refit rewrote both fields from the image.
        editor.cropSizeWidthTF()->setText("10");
        editor.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.cropSizeWidthTF()->text(), "3001");
        EXPECT_EQ(editor.cropSizeHeightTF()->text(), "1999");
        const Rect image = editor.getImgRect();
        const Rect crop = editor.imgCropView()->frame().insetBy(5, 5);
        // The tolerance absorbs float rounding in the scaled frame.
        const double rounding = 1e-3;
        EXPECT_LE(crop.minX(), image.minX() + rounding);
        EXPECT_LE(crop.minY(), image.minY() + rounding);
        EXPECT_GE(crop.maxX(), image.maxX() - rounding);
        EXPECT_GE(crop.maxY(), image.maxY() - rounding);
    }
    // A handle dragged out past the image's corner still measures no more than the image.
    CropSuper* background = editor.windBckgrView();
    const Rect frame = editor.imgCropView()->frame();
    const QPointF handle(frame.maxX() - 5, background->height() - (frame.maxY() - 5));
    // The handle is first dragged inward, then past the image's corner; the fields must stay
    // clamped at the image's full size.
    drag(background, handle, handle + QPointF(-40, 40));
    drag(background, handle + QPointF(-40, 40), handle + QPointF(30, -30));
    EXPECT_EQ(editor.cropSizeWidthTF()->text(), "3001");
    EXPECT_EQ(editor.cropSizeHeightTF()->text(), "1999");
}

TEST_F(CropImgWCGeometryTest, AlignmentChoicesPutTheCropCornerOnTheImageCorner)
{
    openImage(editor, makeImageFile(home, "align.jpg", 400, 300, 72));
    editor.show();
    typeInto(editor.cropSizeWidthTF(), "100");
    typeInto(editor.cropSizeHeightTF(), "80");
    const Rect image = editor.getImgRect();
    struct Case {
        const char* button;
        double x, y;  // expected crop rectangle origin
    };
    // Coordinates are y-up: the bottom alignments take the image's minY, and the top ones take
    // maxY less the 80-point crop height.
    const Case cases[] = {
        {"alignCenterBtn", image.midX() - 50, image.midY() - 40},
        {"alignBottomLeftBtn", image.minX(), image.minY()},
        {"alignBottomRightBtn", image.maxX() - 100, image.minY()},
        {"alignTopLeftBtn", image.minX(), image.maxY() - 80},
        {"alignTopRightBtn", image.maxX() - 100, image.maxY() - 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        editor.findChild<QAbstractButton*>(c.button)->click();
        const Rect frame = editor.imgCropView()->frame();
        EXPECT_NEAR(frame.minX() + 5, c.x, 0.5);
        EXPECT_NEAR(frame.minY() + 5, c.y, 0.5);
        // The frame is the 100 × 80 crop plus the 5-point margin on each side.
        EXPECT_EQ(frame.size, (Size{110, 90}));
        EXPECT_EQ(editor.cropSizeWidthTF()->text(), "100");
        EXPECT_EQ(editor.cropSizeHeightTF()->text(), "80");
    }
    EXPECT_EQ(CropImgWC::getImgRectForImgRect_cropFrameSize_alignment(image, {110, 90}, 5), Rect());
}

TEST_F(CropImgWCGeometryTest, ATypedCropSizeSurvivesAlignmentMovesAndOtherTyping)
{
    // At 300 dpi and shown scaled down, one point of the frame is about seven image pixels.
    openImage(editor, makeImageFile(home, "large.jpg", 5640, 3760, 300));
    editor.resize(1100, 760);
    editor.show();
    QCoreApplication::processEvents();
    const std::shared_ptr<Image> image = editor.imgToRotateOrCrop()->image();
    // Pixels of the file per point of the crop frame: the file's width over the image's width,
    // divided by the scale the image is shown at.
    const double pixelsPerViewPoint =
        5640 / image->size().width /
        CropImgWC::getScaleForRealImgSize_incell(image->size(), boundsOf(editor.imgToRotateOrCrop()));
    // With several pixels per point, a crop size that was merely rounded would miss the typed
    // pixel count by far more than the 0.01 tolerance.
    ASSERT_GT(pixelsPerViewPoint, 4);
    CropSuper* background = editor.windBckgrView();
    // A single-step drag from the crop frame's centre, with the frame converted from y-up into Qt
    // coordinates, so the press lands on the body rather than a handle.
    const auto nudge = [&](QPointF by) {
        const QPointF centre = toQtRect(editor.imgCropView()->frame(), background->height()).center();
        drag(background, centre, centre + by, 1);
    };
    const auto click = [&](const char* button) { editor.findChild<QAbstractButton*>(button)->click(); };

    struct Case {
        const char* width;
        const char* height;
        std::function<void()> step;
        const char* what;
    };
    const Case cases[] = {
        {"1920", "1080", [&] { click("alignCenterBtn"); }, "center"},
        {"1920", "1080", [&] { click("alignBottomLeftBtn"); }, "bottom left"},
        {"1920", "1080", [&] { click("alignBottomRightBtn"); }, "bottom right"},
        {"1920", "1080", [&] { click("alignTopLeftBtn"); }, "top left"},
        {"1920", "1080", [&] { click("alignTopRightBtn"); }, "top right"},
        {"1920", "1080", [&] { nudge({-7, 3}); }, "moved"},
        {"1920", "1080", [&] { typeInto(editor.brusSizeLbl(), "12"); }, "brush size typed"},
        {"5640", "3760", [&] { nudge({3, -2}); }, "whole image moved"},
        {"5640", "3760", [&] { typeInto(editor.brusSizeLbl(), "14"); }, "whole image, brush size typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a frame refitted to the whole image, so earlier cases leave
        // nothing behind.
        editor.makeCropViewFitImgBounds();
        typeInto(editor.cropSizeWidthTF(), c.width);
        typeInto(editor.cropSizeHeightTF(), c.height);
        c.step();
        EXPECT_EQ(editor.cropSizeWidthTF()->text(), c.width);
        EXPECT_EQ(editor.cropSizeHeightTF()->text(), c.height);
        // Exactly the typed pixels, not merely a size that rounds to them.
        const Size crop = editor.imgCropView()->cropFrame().size;
        EXPECT_NEAR(crop.width * pixelsPerViewPoint, QString(c.width).toDouble(), 0.01);
        EXPECT_NEAR(crop.height * pixelsPerViewPoint, QString(c.height).toDouble(), 0.01);
    }
}

TEST_F(CropImgWCGeometryTest, DrawingModeGivesTheMouseToTheCanvasOrToTheCropFrame)
{
    openImage(editor, makeImageFile(home, "mode.jpg", 400, 300, 72));
    editor.show();
    typeInto(editor.cropSizeWidthTF(), "100");
    typeInto(editor.cropSizeHeightTF(), "80");
    editor.cropFrameWithAlignment(1);
    CropSuper* background = editor.windBckgrView();
    const QPoint imageCentre = editor.paintView()->geometry().center();
    const Rect frame = editor.imgCropView()->frame();
    const QPoint insideFrame = toQtRect(frame, background->height()).center().toPoint();

    // Off: the canvas lets presses through; the crop frame takes its own, the background the rest.
    EXPECT_FALSE(editor.cropVisblSwitch()->isOn());
    EXPECT_EQ(background->childAt(imageCentre), nullptr);
    EXPECT_EQ(background->childAt(insideFrame), editor.imgCropView());

    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    ASSERT_TRUE(editor.cropVisblSwitch()->isOn());
    // In drawing mode the crop frame is hidden and the canvas receives presses, even inside where
    // the frame was.
    EXPECT_TRUE(editor.imgCropView()->isHidden());
    EXPECT_EQ(background->childAt(imageCentre), editor.paintView());
    EXPECT_EQ(background->childAt(insideFrame), editor.paintView());

    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    EXPECT_FALSE(editor.imgCropView()->isHidden());
    // Switching back shows the frame again, and presses inside it reach it once more.
    EXPECT_EQ(background->childAt(insideFrame), editor.imgCropView());
}

TEST_F(CropImgWCGeometryTest, ClosingPostsCropWindowClosedOnce)
{
    int posts = 0;
    QObject observer;
    // The observer object is the key the observer is registered under; the count shows whether the
    // notification is posted once or more per close.
    NotificationCenter::defaultCenter().addObserver(&observer, "cropWindowClosed", [&](const Notification&) { ++posts; });
    editor.show();
    editor.close();
    EXPECT_EQ(posts, 1);
}

}  // namespace
