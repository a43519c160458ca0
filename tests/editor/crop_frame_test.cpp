// The crop frame: move and resize arithmetic inside its bounds, handle hit testing, the drag
// cycle driven by the background view, and keys reaching the delegate.

#include "CropSuper.h"
#include "CropView.h"
#include "CropViewDelegate.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecordingDelegate : public CropViewDelegate {
public:
    Rect bounds{0, 0, 400, 300};
    int drags = 0;
    std::vector<int> keys;

    Rect boundsFrameForCropView(CropView*) override { return bounds; }
    void draggedCroppedView() override { ++drags; }
    void eventHappened(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class CropFrameTest : public ::testing::Test {
protected:
    CropFrameTest()
    {
        super.resize(400, 300);
        view = new CropView(&super);
        super.setCropV(view);
        view->setDelegate(&delegate);
        view->setFrame(start);
    }

    // Puts the press on handle `index` (or on the body for -1) and answers the frame a drag gives.
    Rect dragFrom(int index, float dx, float dy)
    {
        const Point press = index < 0 ? Point{50, 40} : view->dots()[size_t(index)].convertToView(view);
        view->prepareForDragWithPoint(press);
        return view->calculateFrameWithOldFrame_deltaX_deltaY(view->frame(), dx, dy);
    }

    const Rect start{100, 100, 100, 80};
    CropSuper super;
    CropView* view = nullptr;
    RecordingDelegate delegate;
};

TEST_F(CropFrameTest, EachHandleAndTheBodyMoveAndResizeByTheirSteps)
{
    struct Case {
        const char* name;
        int dot;
        Rect expected;  // after a drag by (10, -6)
    };
    const Case cases[] = {
        {"body", -1, {110, 94, 100, 80}},        {"bottom-left", 0, {110, 94, 90, 86}},
        {"left", 1, {110, 100, 90, 80}},         {"top-left", 2, {110, 100, 90, 74}},
        {"bottom", 3, {100, 94, 100, 86}},       {"top", 4, {100, 100, 100, 74}},
        {"bottom-right", 5, {100, 94, 110, 86}}, {"right", 6, {100, 100, 110, 80}},
        {"top-right", 7, {100, 100, 110, 74}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dragFrom(c.dot, 10, -6), c.expected) << c.name;
        EXPECT_EQ(view->isChangingSize(), c.dot >= 0) << c.name;
        if (c.dot >= 0) {
            EXPECT_EQ(view->currMovingDot(), &view->dots()[size_t(c.dot)]) << c.name;
        }
    }
}

TEST_F(CropFrameTest, ResizingStopsAtTheMinimumSizeAndInsideTheBounds)
{
    // The right edge dragged far left leaves a frame of 11 points: 1 point of crop.
    EXPECT_EQ(dragFrom(6, -500, 0), Rect(100, 100, 11, 80));
    // The left edge dragged past the right edge: 11 wide where the drag put it, pushed inside.
    EXPECT_EQ(dragFrom(1, 500, 0), Rect(389, 100, 11, 80));
    // Corners dragged out of the bounds stop at them; the opposite corner stays put.
    EXPECT_EQ(dragFrom(7, 500, 500), Rect(100, 100, 300, 200));
    EXPECT_EQ(dragFrom(0, -150, -120), Rect(0, 0, 200, 180));
    EXPECT_EQ(dragFrom(6, 250, 0), Rect(100, 100, 300, 80));
}

TEST_F(CropFrameTest, MovingAgainstAnEdgeKeepsTheSizeAndSlides)
{
    EXPECT_EQ(dragFrom(-1, -500, 7), Rect(0, 107, 100, 80));
    EXPECT_EQ(dragFrom(-1, 30, 500), Rect(130, 220, 100, 80));
}

TEST_F(CropFrameTest, ClampingNeverShrinksAndFallsBackToTheParentBounds)
{
    delegate.bounds = {50, 50, 200, 100};
    // Wider than the bounds: the far edge sits on the bounds' far edge.
    EXPECT_EQ(view->ensureInsideBoundsFrame({60, 60, 300, 20}), Rect(-50, 60, 300, 20));
    EXPECT_EQ(view->ensureInsideBoundsFrame({0, 0, 3, 3}), Rect(50, 50, 11, 11));

    delegate.bounds = {10, 10, 0.5, 100};
    EXPECT_EQ(view->boundsFrame(), Rect(0, 0, 400, 300));
    view->setDelegate(nullptr);
    EXPECT_EQ(view->boundsFrame(), Rect(0, 0, 400, 300));
    CropView orphan;
    EXPECT_EQ(orphan.boundsFrame(), Rect());
}

TEST_F(CropFrameTest, HandlesAreHitWithinFivePointsInclusive)
{
    const auto& dots = view->dots();
    ASSERT_EQ(dots.size(), 8u);
    EXPECT_EQ(dots[0].convertToView(view), Point(5, 5));
    EXPECT_EQ(dots[7].convertToView(view), Point(95, 75));
    EXPECT_EQ(view->clickedDotForPoint({10, 10}), &dots[0]);
    EXPECT_EQ(view->clickedDotForPoint({0, 0}), &dots[0]);
    EXPECT_EQ(view->clickedDotForPoint({10.01, 5}), nullptr);
    EXPECT_EQ(view->clickedDotForPoint({5, 10.01}), nullptr);
    EXPECT_EQ(view->clickedDotForPoint({90, 45}), &dots[6]);

    // In a tiny frame every handle is in reach of the centre: the earliest wins.
    view->setFrame({0, 0, 11, 11});
    EXPECT_EQ(view->clickedDotForPoint({5.5, 5.5}), &dots[0]);

    view->hide();
    EXPECT_EQ(view->clickedDotForPoint({5, 5}), nullptr);
}

class CropDragTest : public CropFrameTest {
protected:
    CropDragTest()
    {
        super.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&super));
    }
    // Tavrik's y-up point in the background view, as Qt's widget position.
    QPoint at(double x, double y) const { return QPoint(int(x), int(super.height() - y)); }
};

TEST_F(CropDragTest, ADragFromTheTopRightHandleResizesAndTellsTheDelegate)
{
    // The top-right handle's centre: frame origin + (95, 75).
    QTest::mousePress(&super, Qt::LeftButton, {}, at(195, 175));
    EXPECT_TRUE(super.isCropDragging());
    EXPECT_EQ(super.beginFrame(), start);
    QTest::mouseMove(&super, at(205, 185));
    QTest::mouseMove(&super, at(215, 195));
    EXPECT_EQ(view->frame(), Rect(100, 100, 120, 100));
    EXPECT_EQ(delegate.drags, 2);
    QTest::mouseRelease(&super, Qt::LeftButton, {}, at(215, 195));
    EXPECT_FALSE(super.isCropDragging());
    EXPECT_FALSE(view->isChangingSize());
}

TEST_F(CropDragTest, APressInsideAHiddenFrameStillMovesIt)
{
    view->hide();
    QTest::mousePress(&super, Qt::LeftButton, {}, at(150, 140));
    EXPECT_TRUE(super.isCropDragging());
    EXPECT_FALSE(view->isChangingSize());
    QTest::mouseMove(&super, at(140, 130));
    EXPECT_EQ(view->frame(), Rect(90, 90, 100, 80));
    QTest::mouseRelease(&super, Qt::LeftButton, {}, at(140, 130));

    QTest::mousePress(&super, Qt::LeftButton, {}, at(20, 20));
    EXPECT_FALSE(super.isCropDragging());
}

TEST_F(CropDragTest, KeysGoToTheDelegateAndNoFurther)
{
    struct KeyCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            presses += e->type() == QEvent::KeyPress;
            return false;
        }
    } parentKeys;
    super.installEventFilter(&parentKeys);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(delegate.keys, (std::vector<int>{Qt::Key_Left, Qt::Key_Return}));
    EXPECT_EQ(parentKeys.presses, 0);
}

}  // namespace
