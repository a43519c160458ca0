// The editor's brush controls: the size from the slider and the field with the pixel step
// following, undo and redo putting the restored brush back into the controls, and a new image
// clearing the drawing with its undo history.

#include "CropImgWCFixture.h"

#include "AKPaintControl.h"
#include "AKPaintSession.h"
#include "ColorWell.h"
#include "ITSwitch.h"
#include "SegmentedControl.h"
#include "UndoManager.h"

#include <QSlider>
#include <functional>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

// Each test opens a 400 × 300 image at 72 dpi, shows the editor and switches it into drawing mode,
// so that drags land on the canvas rather than on the crop frame.
class CropImgWCBrushTest : public FreshHomeTest {
protected:
    CropImgWCBrushTest()
    {
        openImage(editor, makeImageFile(home, "brush.jpg", 400, 300, 72));
        editor.show();
        QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);  // drawing mode
    }

    // A horizontal drag across the canvas at half its height, in the canvas's own coordinates, in
    // the drag helper's default eight steps.
    void stroke(double fromX, double toX)
    {
        const QPointF y(0, editor.paintView()->height() / 2.0);
        drag(editor.paintView(), QPointF(fromX, 0) + y, QPointF(toX, 0) + y);
    }

    CropImgWC editor;
};

TEST_F(CropImgWCBrushTest, BrushSizeFromSliderOrFieldKeepsThePixelStepATenth)
{
    AKPaintView* canvas = editor.paintView();
    editor.brushSizeSlider()->setValue(20);
    EXPECT_EQ(editor.brusSizeLbl()->text(), "20");
    EXPECT_FLOAT_EQ(canvas->pointSize(), 20);
    // The step is a tenth of the size: 20 gives 2.
    EXPECT_FLOAT_EQ(canvas->brushPixelStep(), 2);

    // Typing: clamped into the slider's range at once, the value applied directly.
    typeInto(editor.brusSizeLbl(), "8");
    EXPECT_EQ(editor.brushSizeSlider()->value(), 8);
    EXPECT_FLOAT_EQ(canvas->pointSize(), 8);
    EXPECT_FLOAT_EQ(canvas->brushPixelStep(), 0.8f);
    // 999 is above the slider's maximum, so the field is rewritten to show the maximum.
    typeInto(editor.brusSizeLbl(), "999");
    EXPECT_EQ(editor.brusSizeLbl()->text(), QString::number(editor.brushSizeSlider()->maximum()));

    // The end of editing goes through the brush settings: a hard brush is 1.02 times its width.
    typeInto(editor.brusSizeLbl(), "10");
    QTest::keyClick(editor.brusSizeLbl(), Qt::Key_Return);
    // The hard-brush factor applies only on Return: 10 becomes 10.2, and the step becomes 1.02.
    EXPECT_FLOAT_EQ(canvas->pointSize(), 10.2f);
    EXPECT_FLOAT_EQ(canvas->brushPixelStep(), 1.02f);
}

TEST_F(CropImgWCBrushTest, UndoAndRedoButtonsPutTheRestoredBrushBackIntoTheControls)
{
    editor.paintControl()->setColor({1, 0, 0, 1});
    editor.brushSizeSlider()->setValue(20);
    stroke(20, 200);
    // Setting the segment from code is followed by an explicit brushEraserChanged call, so the
    // second stroke is drawn with segment 1.
    editor.drawingSegment()->setSelectedSegment(1);
    editor.brushEraserChanged();
    editor.brushSizeSlider()->setValue(8);
    stroke(40, 120);
    // The controls moved on since.
    editor.brushSizeSlider()->setValue(30);
    editor.drawingSegment()->setSelectedSegment(0);

    struct Step {
        const char* button;
        int segment;
        int size;
    };
    // Undo goes back to the state after the first stroke (segment 0, size 20); redo then returns
    // to the second (segment 1, size 8). The colour stays red throughout.
    for (const Step s : {Step{"undoBtn", 0, 20}, Step{"redoBtn", 1, 8}}) {
        SCOPED_TRACE(s.button);
        editor.findChild<QAbstractButton*>(s.button)->click();
        // The controls follow once the canvas has replayed the restored drawing.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return editor.drawingSegment()->selectedSegment() == s.segment && editor.brushSizeSlider()->value() == s.size; },
            10000));
        EXPECT_EQ(editor.drawingSegment()->selectedSegment(), s.segment);
        EXPECT_EQ(editor.brushSizeSlider()->value(), s.size);
        EXPECT_EQ(editor.brusSizeLbl()->text(), QString::number(s.size));
        EXPECT_EQ(editor.brushColorWell()->color(), (ColorRGBA{1, 0, 0, 1}));
    }
}

TEST_F(CropImgWCBrushTest, ANewImageClearsTheDrawingAndItsUndo)
{
    stroke(20, 200);
    UndoManager* undo = editor.paintView()->undoManager();
    ASSERT_TRUE(editor.paintView()->hasDrawings());
    ASSERT_TRUE(undo->canUndo());

    // The undo manager fetched before the new image is the one checked afterwards, so its history
    // must have been emptied.
    openImage(editor, makeImageFile(home, "next.jpg", 300, 300, 72));
    EXPECT_FALSE(editor.paintView()->hasDrawings());
    EXPECT_FALSE(undo->canUndo());
    // Undo with an empty history must not bring the old drawing back.
    editor.undoPressed();
    EXPECT_FALSE(editor.paintView()->hasDrawings());
}

TEST_F(CropImgWCBrushTest, CleaningRemovesTheDrawing)
{
    stroke(20, 200);
    editor.findChild<QAbstractButton*>("clearDrawingBtn")->click();
    EXPECT_FALSE(editor.paintView()->hasDrawings());
}

TEST_F(CropImgWCBrushTest, ClearIsOneStepThatUndoBringsBackWhole)
{
    AKPaintView* canvas = editor.paintView();
    const auto drawing = [&] { return canvas->paintSession()->dataArray(); };
    const auto clear = [&] { editor.findChild<QAbstractButton*>("clearDrawingBtn")->click(); };
    const auto undo = [&] { editor.undoPressed(); };
    const auto redo = [&] { editor.redoPressed(); };
    // The values index the expected array built below: nothing, the first stroke alone, and both
    // strokes.
    enum Expected { Nothing, StrokeA, StrokesAB };
    struct Case {
        const char* what;
        std::vector<std::pair<std::function<void()>, Expected>> steps;
    };
    const Case cases[] = {
        {"clear, undo, redo, undo", {{clear, Nothing}, {undo, StrokesAB}, {redo, Nothing}, {undo, StrokesAB}}},
        {"undo, clear, undo, redo", {{undo, StrokeA}, {clear, Nothing}, {undo, StrokeA}, {redo, Nothing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty canvas and an empty undo history, so the two cases cannot
        // affect each other.
        canvas->updatePaintCanvasBySessionDataArray({});
        canvas->removeAllUndoActions();
        stroke(20, 120);
        const QVariantList a = drawing();
        stroke(140, 260);
        const QVariantList ab = drawing();
        // The second stroke must add data; otherwise a and ab could not be told apart.
        ASSERT_GT(ab.size(), a.size());
        const QVariantList expected[] = {{}, a, ab};
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            c.steps[i].first();
            EXPECT_EQ(drawing(), expected[c.steps[i].second]);
        }
    }
}

}  // namespace
