/*
 * Tests ITSwitch, a toggle sized 50 by 30 whose action callback counts the changes a user makes
 * and checks that it receives the switch as sender. The tests compare the knob's target rectangle
 * from rectForKnob with the settled look and with presentedLook, which moves during animations.
 * They drive the switch by click, press and drag, keys, and the accessibility interfaces.
 * waitForAnimation sleeps 450 ms so that animations can finish.
 */
#include "ITSwitch.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class SwitchTest : public ::testing::Test {
protected:
    ITSwitch sw;
    int actions = 0;
    void SetUp() override
    {
        sw.resize(50, 30);
        sw.setAction([this](ITSwitch* sender) {
            EXPECT_EQ(sender, &sw);
            ++actions;
        });
    }
    void waitForAnimation() { QTest::qWait(450); }
};

TEST_F(SwitchTest, KnobGeometryAtRestPressedAndOn)
{
    // The knob is inset by 1 on each side: height 30 - 2 = 28, and when on its x is 50 - 1 - 26.40
    // = 22.60.
    EXPECT_DOUBLE_EQ(sw.rectForKnob().height(), 28);
    EXPECT_NEAR(sw.rectForKnob().width(), 26.40, 0.01);
    EXPECT_EQ(sw.rectForKnob().minX(), 1);
    EXPECT_EQ(sw.rectForKnob().minY(), 1);
    sw.setOn(true);
    EXPECT_NEAR(sw.rectForKnob().minX(), 22.60, 0.01);
    // Pressing, which makes the switch active, widens the knob.
    sw.setActive(true);
    EXPECT_NEAR(sw.rectForKnob().width(), 34.78, 0.01);
}

TEST_F(SwitchTest, ClickTogglesAndActsOnce)
{
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(actions, 1);
    // A completed click leaves the switch no longer active.
    EXPECT_FALSE(sw.isActive());
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_FALSE(sw.isOn());
    EXPECT_EQ(actions, 2);
}

TEST_F(SwitchTest, PressWidensKnobUntilRelease)
{
    QTest::mousePress(&sw, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_TRUE(sw.isActive());
    EXPECT_NEAR(sw.look().knob.width(), 34.78, 0.01);
    QTest::mouseRelease(&sw, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_NEAR(sw.look().knob.width(), 26.40, 0.01);
}

TEST_F(SwitchTest, DragSettlesOnTheSideItEndsOn)
{
    struct Case {
        bool startOn;
        int endX;
        bool endOn;
        int actions;
    };
    // Each case presses on the knob's current side (x 40 when on, x 10 when off) and drags to
    // endX; the action fires only when the end side differs from the start.
    for (const Case& c : {Case{false, 40, true, 1}, Case{true, 5, false, 1}, Case{false, 5, false, 0},
                          Case{true, 25, true, 0} /* the middle counts as the on half */}) {
        SCOPED_TRACE(testing::Message() << "start " << c.startOn << " end x " << c.endX);
        sw.setOn(c.startOn);
        actions = 0;
        QTest::mousePress(&sw, Qt::LeftButton, {}, QPoint(c.startOn ? 40 : 10, 15));
        QTest::mouseMove(&sw, QPoint(c.endX, 15));
        EXPECT_TRUE(sw.hasDragged());
        EXPECT_EQ(sw.showsOn(), c.endOn);
        QTest::mouseRelease(&sw, Qt::LeftButton, {}, QPoint(c.endX, 15));
        EXPECT_EQ(sw.isOn(), c.endOn);
        EXPECT_EQ(actions, c.actions);
        // Release clears the drag state in every case.
        EXPECT_FALSE(sw.hasDragged());
        EXPECT_FALSE(sw.isDraggingTowardsOn());
    }
}

TEST_F(SwitchTest, KeysToggleAndActOnlyOnChange)
{
    // Space toggles, Right sets on and Left sets off; a key that leaves the state unchanged does
    // not act.
    QTest::keyClick(&sw, Qt::Key_Space);
    EXPECT_TRUE(sw.isOn());
    QTest::keyClick(&sw, Qt::Key_Right);  // already on
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(actions, 1);
    QTest::keyClick(&sw, Qt::Key_Left);
    EXPECT_FALSE(sw.isOn());
    QTest::keyClick(&sw, Qt::Key_Left);
    EXPECT_EQ(actions, 2);
    QTest::keyClick(&sw, Qt::Key_Right);
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(actions, 3);
}

TEST_F(SwitchTest, SettingFromCodeNeverActs)
{
    sw.setOn(true);
    sw.setOn(true);
    // Changes made from code never call the action, whether animated or not.
    sw.setOn_animated(false, false);
    EXPECT_EQ(actions, 0);
}

TEST_F(SwitchTest, SetOnAnimatesUnlessAskedNotTo)
{
    sw.setOn_animated(true, false);
    // Without animation the presented look jumps straight to the target knob and the tint fill.
    EXPECT_EQ(sw.presentedLook().knob, sw.rectForKnob());
    EXPECT_EQ(sw.presentedLook().trackFill, sw.tintColor());

    sw.setOn(false);
    // 100 ms into the animation, the knob has not yet got back to x 1.
    QTest::qWait(100);
    const ITSwitch::Look mid = sw.presentedLook();
    EXPECT_GT(mid.knob.minX(), 1.0);  // still on its way to the left
    waitForAnimation();
    EXPECT_EQ(sw.presentedLook().knob, sw.rectForKnob());
    // Off means a transparent fill and a 20% black border.
    EXPECT_EQ(sw.presentedLook().trackFill.alpha(), 0);
    EXPECT_EQ(sw.presentedLook().trackBorder, QColor::fromRgbF(0, 0, 0, 0.2f));
}

TEST_F(SwitchTest, OvershootsOnTheWayOn)
{
    sw.setOn(true);
    double furthest = 0;
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(10);
        furthest = std::max(furthest, sw.presentedLook().knob.minX());
    }
    // At some sample the knob passes its on position by more than 0.1 before it settles.
    EXPECT_GT(furthest, sw.rectForKnob().minX() + 0.1);
}

TEST_F(SwitchTest, DisabledIgnoresEveryInputAndIsHalfOpaque)
{
    sw.setEnabled(false);
    // While disabled, the look is half opaque, and mouse clicks, key moves and both accessibility
    // calls leave the state unchanged.
    EXPECT_EQ(sw.look().opacity, 0.5);
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 15));
    sw.moveRight();
    sw.accessiblePress();
    sw.accessibleSetOn(true);
    EXPECT_FALSE(sw.isOn());
    EXPECT_EQ(actions, 0);
    sw.setEnabled(true);
    EXPECT_EQ(sw.look().opacity, 1.0);
}

TEST_F(SwitchTest, DisablingMidPressResetsThePress)
{
    QTest::mousePress(&sw, Qt::LeftButton, {}, QPoint(10, 15));
    QTest::mouseMove(&sw, QPoint(40, 15));
    // Disabling mid-drag drops the press and the drag and puts the knob back at rest, so the later
    // release toggles nothing.
    sw.setEnabled(false);
    EXPECT_FALSE(sw.isActive());
    EXPECT_FALSE(sw.hasDragged());
    EXPECT_NEAR(sw.look().knob.width(), 26.40, 0.01);
    EXPECT_EQ(sw.look().knob.minX(), 1);
    sw.setEnabled(true);
    QTest::mouseRelease(&sw, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_FALSE(sw.isOn());
    EXPECT_EQ(actions, 0);
}

TEST_F(SwitchTest, WithoutActionNothingRuns)
{
    // An empty action is tolerated, and the click still toggles.
    sw.setAction({});
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_TRUE(sw.isOn());
}

TEST_F(SwitchTest, TintColourColoursTheOnTrack)
{
    EXPECT_EQ(sw.tintColor(), QColor::fromRgbF(0.27f, 0.86f, 0.36f, 1.0f));
    sw.setTintColor(Qt::red);
    sw.setOn_animated(true, false);
    EXPECT_EQ(sw.look().trackFill, QColor(Qt::red));
    EXPECT_EQ(sw.look().trackBorder, QColor(Qt::red));
    // An invalid colour brings back the default tint.
    sw.setTintColor(QColor());
    EXPECT_EQ(sw.look().trackFill, QColor::fromRgbF(0.27f, 0.86f, 0.36f, 1.0f));
}

TEST_F(SwitchTest, AnswersAccessibilityAsCheckBox)
{
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(&sw);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::CheckBox);
    EXPECT_TRUE(a11y->state().checkable);
    EXPECT_FALSE(a11y->state().checked);
    ASSERT_NE(a11y->valueInterface(), nullptr);
    EXPECT_EQ(a11y->valueInterface()->currentValue().toInt(), 0);
    ASSERT_NE(a11y->actionInterface(), nullptr);
    EXPECT_TRUE(a11y->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // The press action toggles like a click and counts as a user change; setting the value to 0
    // later is the second one.
    a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(a11y->valueInterface()->currentValue().toInt(), 1);
    a11y->valueInterface()->setCurrentValue(1);  // no change, no action
    a11y->valueInterface()->setCurrentValue(0);
    EXPECT_FALSE(sw.isOn());
    EXPECT_EQ(actions, 2);
}

TEST_F(SwitchTest, ResizeMovesTheKnobAtOnce)
{
    sw.show();
    sw.setOn_animated(true, false);
    sw.resize(80, 40);
    // After a resize the presented knob matches the new target at once, with height 40 - 2 = 38.
    EXPECT_EQ(sw.presentedLook().knob, sw.rectForKnob());
    EXPECT_DOUBLE_EQ(sw.rectForKnob().height(), 38);
}

} // namespace
