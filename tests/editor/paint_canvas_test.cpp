// The paint canvas: strokes from the mouse, undo and redo of whole drawings, replay at other
// sizes, and remapping after crop, rotation and rescale.

#include "AKPaintControl.h"
#include "AKPaintView.h"
#include "Image.h"
#include "NotificationCenter.h"
#include "QtGeometry.h"
#include "StrokeReplay.h"
#include "UndoManager.h"

#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <vips/vips8>

namespace {

class PaintCanvasTest : public ::testing::Test {
protected:
    PaintCanvasTest()
    {
        window.resize(200, 100);
        canvas = new AKPaintView(&window);
        canvas->setGeometry(0, 0, 200, 100);
        control.setPaintView(canvas);
        control.awakeFromNib();
    }

    void stroke(QPoint from, QPoint to)
    {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    // A step painted on this canvas at its size, from a to b.
    void addStep(Point a, Point b, float pointSize = 10, float pixelStep = 0.5f)
    {
        canvas->setPointSize(pointSize);
        canvas->setBrushPixelStep(pixelStep);
        canvas->paintSession()->addStep(canvas->paintStepFromPoint_toPoint(a, b));
    }

    // Straight alpha of a snapshot pixel.
    static int alphaAt(const Image& image, int x, int y) { return int(image.firstBitmap()->pixels().getpoint(x, y)[3]); }

    QWidget window;
    AKPaintView* canvas = nullptr;
    AKPaintControl control;
};

TEST_F(PaintCanvasTest, ADragRecordsOneStepInNormalisedCoordinates)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    stroke({50, 50}, {150, 25});
    const auto& steps = canvas->paintSession()->steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].start, Point(-0.25, 0));
    EXPECT_EQ(steps[0].end, Point(0.25, -0.25));
    EXPECT_EQ(steps[0].backingSize, Size(200, 100));
    EXPECT_EQ(steps[0].color, ColorRGBA::opaqueGreen());
    EXPECT_FLOAT_EQ(steps[0].pointSize, 5.1f);
    EXPECT_EQ(canvas->sessionPrevDataArray(), canvas->paintSession()->dataArray());
}

TEST_F(PaintCanvasTest, UndoAndRedoRestoreSessionsTheirBrushesAndTellTheWindow)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList posted;
    QObject observer;
    for (const QString& name : {UndoManager::didUndoNotification, UndoManager::didRedoNotification})
        NotificationCenter::defaultCenter().addObserver(&observer, name, [&](const Notification& n) { posted << n.name; });

    stroke({20, 20}, {60, 20});
    control.setColor({1, 0, 0, 1});
    control.setLineWidth(10);
    control.setEraser(true);
    stroke({20, 60}, {60, 60});
    ASSERT_EQ(canvas->paintSession()->steps().size(), 2u);

    UndoManager* undo = canvas->undoManager();
    undo->undo();
    ASSERT_EQ(canvas->paintSession()->steps().size(), 1u);
    EXPECT_EQ(canvas->brushColor(), ColorRGBA::opaqueGreen());
    EXPECT_FALSE(canvas->eraser());
    EXPECT_FLOAT_EQ(canvas->pointSize(), 5.1f);

    undo->redo();
    ASSERT_EQ(canvas->paintSession()->steps().size(), 2u);
    EXPECT_EQ(canvas->brushColor(), ColorRGBA(1, 0, 0, 1));
    EXPECT_TRUE(canvas->eraser());
    EXPECT_FLOAT_EQ(canvas->pointSize(), 10.2f);

    undo->undo();
    undo->undo();
    EXPECT_FALSE(canvas->hasDrawings());
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(posted, (QStringList{UndoManager::didUndoNotification, UndoManager::didRedoNotification,
                                   UndoManager::didUndoNotification, UndoManager::didUndoNotification}));
}

TEST_F(PaintCanvasTest, RedrawsAndSnapshotsLeaveTheUsersBrushAlone)
{
    addStep({-0.2, 0}, {0.2, 0}, 30, 3);
    control.setColor({0, 0, 1, 0.5f});
    control.setLineWidth(2);
    canvas->grab();
    ASSERT_TRUE(canvas->snapshotWithSize({400, 200}).render());
    EXPECT_EQ(canvas->brushColor(), ColorRGBA(0, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(canvas->pointSize(), 2.04f);
    EXPECT_FLOAT_EQ(canvas->brushPixelStep(), 0.204f);
}

TEST_F(PaintCanvasTest, ClearDropsTheUndoBaselineAndANewImageDropsTheUndoActions)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    stroke({20, 20}, {60, 20});
    canvas->paintSession()->clear();
    EXPECT_FALSE(canvas->hasDrawings());
    EXPECT_TRUE(canvas->sessionPrevDataArray().isEmpty());

    stroke({20, 60}, {60, 60});
    canvas->undoManager()->undo();
    EXPECT_FALSE(canvas->hasDrawings()) << "undo must not bring back the cleared drawing";

    stroke({20, 60}, {60, 60});
    canvas->removeAllUndoActions();
    EXPECT_FALSE(canvas->undoManager()->canUndo());
    EXPECT_FALSE(canvas->undoManager()->canRedo());
}

TEST_F(PaintCanvasTest, ATinyCanvasIgnoresDragsButStillSnapshotsOnRelease)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    canvas->resize(0, 0);
    stroke({0, 0}, {5, 5});
    EXPECT_FALSE(canvas->hasDrawings());
    EXPECT_TRUE(canvas->undoManager()->canUndo());
}

TEST_F(PaintCanvasTest, SnapshotsReplayAtTheirSize)
{
    const auto empty = canvas->snapshotWithSize({30.7, 20.2}).render();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pixelSize(), Size(30, 20));
    EXPECT_EQ(empty->size(), Size(30, 20));
    EXPECT_EQ(empty->firstBitmap()->pixels().max(), 0);
    EXPECT_FALSE(canvas->snapshotWithSize({0.5, 20}).render());

    // Spacing 60 pixels: two sprites along 100 pixels (at 0 and 50), four along 200.
    addStep({-0.25, 0}, {0.25, 0}, 10, 60);
    const auto same = canvas->snapshotWithSize({200, 100}).render();
    const auto twice = canvas->snapshotWithSize({400, 200}).render();
    ASSERT_TRUE(same && twice);
    EXPECT_EQ(alphaAt(*same, 50, 50), 255);
    EXPECT_EQ(alphaAt(*same, 100, 50), 255);
    EXPECT_EQ(alphaAt(*same, 75, 50), 0);
    EXPECT_EQ(alphaAt(*same, 50, 58), 0);
    // At twice the size the sprite is twice as wide, and the four imprints 60 pixels apart (at
    // 100, 150, 200 and 250) are drawn by three sprites from the first to the last.
    EXPECT_EQ(alphaAt(*twice, 100, 108), 255);
    EXPECT_EQ(alphaAt(*twice, 150, 100), 0);
    EXPECT_EQ(alphaAt(*twice, 175, 100), 255);
    EXPECT_EQ(alphaAt(*twice, 250, 100), 255);
    EXPECT_EQ(alphaAt(*twice, 300, 100), 0);
}

TEST_F(PaintCanvasTest, CropRotationAndRescaleMoveTheStrokes)
{
    addStep({0.25, -0.25}, {0.25, -0.25});
    auto& step = canvas->paintSession()->steps()[0];

    // The right half, then (y up) its top half become the whole canvas.
    canvas->refreshWithCropFrame({100, 0, 100, 100});
    EXPECT_EQ(step.start, Point(0, -0.25));
    EXPECT_EQ(step.backingSize, Size(100, 100));
    canvas->refreshWithCropFrame({0, 50, 200, 50});
    EXPECT_EQ(step.start, Point(0, 0));
    EXPECT_EQ(step.backingSize, Size(100, 50));
    canvas->refreshWithCropFrame({0, 0, 0.5, 100});
    EXPECT_EQ(step.start, Point(0, 0));

    canvas->paintSession()->mutableSteps()[0].start = {0.25, 0.1};
    canvas->rotate90Clockwise(true);
    EXPECT_EQ(step.start, Point(-0.1, 0.25));
    canvas->rotate90Clockwise(false);
    EXPECT_EQ(step.start, Point(0.25, 0.1));
    for (int i = 0; i < 4; ++i)
        canvas->rotate90Clockwise(true);
    EXPECT_EQ(step.start, Point(0.25, 0.1));

    const Size before = fromQtSize(canvas->size());
    canvas->resize(400, 200);
    canvas->refreshStepsWithFrameSize(before);
    EXPECT_EQ(step.backingSize, Size(200, 100));
    canvas->refreshStepsWithFrameSize({0, 100});
    EXPECT_EQ(step.backingSize, Size(200, 100));
}

TEST_F(PaintCanvasTest, RemappedStrokesDrawWhereTheyMoved)
{
    addStep({0.25, 0}, {0.25, 0});
    canvas->refreshWithCropFrame({100, 0, 100, 100});
    const auto cropped = canvas->snapshotWithSize({100, 100}).render();
    ASSERT_TRUE(cropped);
    EXPECT_EQ(alphaAt(*cropped, 50, 50), 255);

    // A quarter turn clockwise takes the centre of the right half to the centre of the bottom half.
    canvas->paintSession()->mutableSteps()[0].start = canvas->paintSession()->mutableSteps()[0].end = {0.25, 0};
    canvas->rotate90Clockwise(true);
    const auto turned = canvas->snapshotWithSize({100, 100}).render();
    EXPECT_EQ(alphaAt(*turned, 50, 75), 255);
    EXPECT_EQ(alphaAt(*turned, 75, 50), 0);

    // A canvas grown to twice its size keeps the sprite's pixel size: about 9 pixels of disc.
    canvas->paintSession()->clear();
    addStep({0, 0}, {0, 0});
    canvas->resize(400, 200);
    canvas->refreshStepsWithFrameSize({200, 100});
    const auto grown = canvas->snapshotWithSize({400, 200}).render();
    EXPECT_EQ(alphaAt(*grown, 203, 100), 255);
    EXPECT_EQ(alphaAt(*grown, 208, 100), 0);
}

TEST_F(PaintCanvasTest, StrokesAddedSinceTheLastPictureDrawAsAFullReplayWould)
{
    const Size size{200, 100};
    const auto freshPicture = [&] {
        AKPaintView fresh;
        fresh.paintSession()->setDataArray(canvas->paintSession()->dataArray());
        return fresh.drawWithSize(size);
    };
    addStep({-0.3, -0.2}, {0.1, 0.1}, 12, 1);
    const QImage first = canvas->drawWithSize(size);

    canvas->setBrushColor({1, 0, 0, 0.7f});
    canvas->setPointAlpha(0.5f);
    addStep({0.1, 0.1}, {0.3, -0.3}, 20, 2);
    canvas->setEraser(true);
    addStep({-0.4, 0}, {0.4, 0}, 8, 1);
    const QImage added = canvas->drawWithSize(size);
    EXPECT_EQ(added, freshPicture());
    EXPECT_NE(added, first);
    canvas->paintSession()->setDataArray(canvas->paintSession()->dataArray().mid(0, 1));
    EXPECT_EQ(first, freshPicture()) << "the earlier picture must not have been drawn over";

    // Anything but adding, even with more steps afterwards, replays from the start.
    canvas->paintSession()->clear();
    canvas->setEraser(false);
    for (int i = 0; i < 4; ++i)
        addStep({-0.4 + 0.2 * i, 0.2}, {-0.3 + 0.2 * i, 0.3});
    EXPECT_EQ(canvas->drawWithSize(size), freshPicture());
}

// A drawing as the window records it (spacing a tenth of the sprite): wavy strokes of three
// sizes, an opaque and a see-through colour, an eraser pass.
void paintWavyStrokes(AKPaintView& canvas)
{
    struct Stroke {
        ColorRGBA color;
        float pointSize;
        bool eraser;
        double y, amplitude;
    };
    const Stroke strokes[] = {{{1, 0, 0, 1}, 4, false, -0.3, 0.05},
                              {{0, 0.3f, 1, 0.5f}, 12, false, 0, 0.15},
                              {{0.1f, 0.8f, 0.2f, 1}, 25, false, 0.25, 0.1},
                              {{0, 0, 0, 1}, 8, true, -0.1, 0.3}};
    for (const Stroke& s : strokes) {
        canvas.setBrushColor(s.color);
        canvas.setEraser(s.eraser);
        canvas.setPointSize(s.pointSize);
        canvas.setBrushPixelStep(s.pointSize * 0.1f);
        // Mouse moves a few pixels apart.
        const int moves = 60;
        Point previous{-0.45, s.y};
        for (int i = 1; i <= moves; ++i) {
            const double x = -0.45 + 0.9 * i / moves;
            const Point next{x, s.y + s.amplitude * std::sin(x * 12)};
            canvas.paintSession()->addStep(canvas.paintStepFromPoint_toPoint(previous, next));
            previous = next;
        }
    }
}

TEST_F(PaintCanvasTest, OutputsAtPhotoSizeLookAsTheyAlwaysHave)
{
    paintWavyStrokes(*canvas);
    // Six times the canvas, as a photo shown on a screen is; and a smaller output.
    const struct {
        const char* file;
        Size size;
    } cases[] = {{"painted_strokes_1200x600.png", {1200, 600}}, {"painted_strokes_150x75.png", {150, 75}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto drawn = canvas->snapshotWithSize(c.size).render();
        ASSERT_TRUE(drawn);
        const vips::VImage reference =
            vips::VImage::new_from_file((TAVRIK_SOURCE_DIR "/tests/editor/" + std::string(c.file)).c_str());
        // Premultiplied, so that colour under no coverage does not count.
        const auto premultiplied = [](const vips::VImage& rgba) {
            return (rgba.extract_band(0, vips::VImage::option()->set("n", 3)) * (rgba[3] / 255.0)).bandjoin(rgba[3]);
        };
        const vips::VImage difference = (premultiplied(drawn->firstBitmap()->pixels()) - premultiplied(reference)).abs();
        const auto shareOver = [&](double levels) { return ((difference > levels).bandor() / 255.0).avg(); };
        // Only the soft rims of the strokes may differ, and little: a stroke that ends short,
        // leaves gaps or lays its see-through colour thinner shows far more.
        EXPECT_LT(difference.avg(), 0.5);
        EXPECT_LT(shareOver(16), 0.01);
        EXPECT_LT(shareOver(64), 0.002);
    }
}

TEST_F(PaintCanvasTest, AnyRectangleOfTheDrawingGetsWhatTheWholeReplayGivesIt)
{
    paintWavyStrokes(*canvas);
    const std::vector<AKPaintStep>& steps = canvas->paintSession()->steps();
    const Size size{1200, 600};
    const StrokeReplay strokes(steps, size);
    QImage whole(1200, 600, QImage::Format_RGBA8888_Premultiplied);
    whole.fill(Qt::transparent);
    strokes.paint(whole.bits(), whole.bytesPerLine(), whole.rect());
    ASSERT_NE(whole, AKPaintSnapshot::replay({}, size)) << "the strokes must draw something";

    // Tiles of odd sizes, each painted on its own: sprites cut by every kind of edge.
    QImage tiled(whole.size(), whole.format());
    tiled.fill(Qt::transparent);
    for (int top = 0; top < 600; top += 37)
        for (int left = 0; left < 1200; left += 53) {
            const QRect tile = QRect(left, top, 53, 37).intersected(tiled.rect());
            strokes.paint(tiled.scanLine(top) + 4 * left, tiled.bytesPerLine(), tile);
        }
    EXPECT_EQ(tiled, whole);
    EXPECT_EQ(AKPaintSnapshot::replay(steps, size), whole);

    // The rendering, read whole and by areas that cut across strips, has the same pixels with
    // straight alpha.
    const QImage straight = whole.convertToFormat(QImage::Format_RGBA8888);
    const auto rendered = canvas->snapshotWithSize(size).render();
    ASSERT_TRUE(rendered);
    const vips::VImage pixels = rendered->firstBitmap()->pixels();
    const auto bytesOf = [](const vips::VImage& image) {
        size_t length = 0;
        void* memory = image.write_to_memory(&length);
        QByteArray bytes(static_cast<const char*>(memory), qsizetype(length));
        g_free(memory);
        return bytes;
    };
    EXPECT_EQ(bytesOf(pixels), QByteArray(reinterpret_cast<const char*>(straight.constBits()), straight.sizeInBytes()));
    for (const QRect area : {QRect(101, 77, 333, 251), QRect(1150, 590, 50, 10), QRect(0, 0, 1, 600)}) {
        const QImage expected = straight.copy(area);
        EXPECT_EQ(bytesOf(pixels.extract_area(area.x(), area.y(), area.width(), area.height())),
                  QByteArray(reinterpret_cast<const char*>(expected.constBits()), expected.sizeInBytes()))
            << area.x() << "," << area.y();
    }
}

}  // namespace
