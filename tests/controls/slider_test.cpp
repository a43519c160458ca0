/*
 * Exercises MIHSliderView, a 400 by 300 slideshow that shows one slide at a time, with a row of
 * dots and a timer that advances the slides on a schedule. The fixture adds parentless widgets as
 * slides and keeps them in views, so tests can compare the slider's indices against that list.
 * swipe fakes a trackpad gesture as one begin, two update and one end wheel event, and dot finds a
 * dot button by its view tag. The tests cover the defaults, the timer's wrap and stop rules, how
 * swipes and dot clicks pick a transition style, and how each style moves or fades the slides.
 */
#include "Log.h"
#include "MIHSliderDotsControl.h"
#include "MIHSliderView.h"
#include "ViewTag.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class SliderTest : public ::testing::Test {
protected:
    MIHSliderView slider;
    QList<QWidget*> views;

    void SetUp() override { slider.resize(400, 300); }
    void addSlides(int count)
    {
        for (int i = 0; i < count; ++i) {
            views.append(new QWidget);
            slider.addSlide(views.last());
        }
    }
    void swipe(double deltaX)
    {
        const QPointF at(200, 150);
        for (Qt::ScrollPhase phase : {Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollUpdate, Qt::ScrollEnd}) {
            // Each update carries half of deltaX as pixel delta and 8 times that as angle delta,
            // while begin and end carry none; deltaX -80 gives two updates of -40, for -80 in
            // total.
            const QPoint delta = phase == Qt::ScrollUpdate ? QPoint(int(deltaX / 2), 3) : QPoint();
            QWheelEvent event(at, at, delta, delta * 8, Qt::NoButton, Qt::NoModifier, phase, false);
            QCoreApplication::sendEvent(&slider, &event);
        }
    }
    QList<QAbstractButton*> dots() const
    {
        return slider.dotsControl()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    }
    QAbstractButton* dot(int tag) const
    {
        for (QAbstractButton* d : dots())
            if (viewTag(d) == tag)
                return d;
        // Null when no dot carries that tag.
        return nullptr;
    }
};

} // namespace

TEST_F(SliderTest, StartsWithItsDefaultsAndARunningTimer)
{
    EXPECT_TRUE(slider.slides().isEmpty());
    EXPECT_EQ(slider.transitionStyle(), MIHSliderView::Fade);
    // The interval is in seconds and the timer in milliseconds: 6.0 gives 6000, and 2.5 below
    // gives 2500.
    EXPECT_DOUBLE_EQ(slider.scheduledTransitionInterval(), 6.0);
    EXPECT_TRUE(slider.repeatingScheduledTransition());
    EXPECT_TRUE(slider.scheduledTransition());
    EXPECT_EQ(slider.transitionTimer()->interval(), 6000);
    EXPECT_TRUE(slider.transitionTimer()->isActive());

    slider.setScheduledTransitionInterval(2.5);
    EXPECT_EQ(slider.transitionTimer()->interval(), 2500);
    slider.setScheduledTransition(false);
    EXPECT_FALSE(slider.scheduledTransition());
    slider.setScheduledTransitionInterval(3);
    EXPECT_FALSE(slider.scheduledTransition()) << "a new interval does not start a stopped timer";
}

TEST_F(SliderTest, FirstSlideShowsAtOnceAndDotsFollowTheList)
{
    addSlides(1);
    // The first slide added is displayed at once and fills the content view; slides added later
    // stay hidden.
    EXPECT_EQ(slider.displayedSlide(), views[0]);
    EXPECT_TRUE(views[0]->isVisibleTo(&slider));
    EXPECT_EQ(views[0]->geometry(), slider.contentView()->rect());
    addSlides(1);
    EXPECT_EQ(slider.displayedSlide(), views[0]);
    EXPECT_FALSE(views[1]->isVisibleTo(&slider));
    ASSERT_EQ(dots().size(), 2);
    EXPECT_EQ(slider.dotsControl()->dotsCount(), 2u);
    // Two dots: 59 wide, centred by the row's rule, 8 above the bottom edge.
    EXPECT_EQ(slider.dotsControl()->geometry(), QRect(182, 300 - 8 - 15, 59, 15));
    EXPECT_EQ(dot(1)->geometry(), QRect(22, 0, 15, 15));

    // Removing a slide removes its dot, and with one slide left both index 1 and index -1 are out
    // of range.
    slider.removeSlide(views[1]);
    EXPECT_EQ(dots().size(), 1);
    slider.displaySlideAtIndex(1);
    slider.displaySlideAtIndex(-1);
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 0) << "indices outside the list are ignored";
}

TEST_F(SliderTest, TimerAdvancesWrapsOrStopsOnTheLast)
{
    slider._handleTimerTick();  // nothing to show: nothing happens
    EXPECT_EQ(slider.displayedSlide(), nullptr);
    addSlides(3);
    // With three slides, ticks go from 0 to 1, then to 2, then wrap back to 0.
    slider._handleTimerTick();
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 1);
    slider._handleTimerTick();
    slider._handleTimerTick();
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 0);
    EXPECT_EQ(slider.displayedSlide(), views[0]);

    // Without repeating, a tick on the last slide leaves it displayed instead of wrapping.
    slider.setRepeatingScheduledTransition(false);
    slider.displaySlideAtIndex(2);
    slider._handleTimerTick();
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 2);
}

TEST_F(SliderTest, TheRunningTimerChangesTheSlide)
{
    addSlides(2);
    // 0.05 s gives a 50 ms timer, so the second slide should appear well within the 5 s wait.
    slider.setScheduledTransitionInterval(0.05);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider.indexOfDisplayedSlide() == 1; }, 5000));
}

TEST_F(SliderTest, SwipePagesBothWaysAndWraps)
{
    addSlides(3);
    struct Case {
        qsizetype from;
        double deltaX;
        qsizetype to;
        int style;
    };
    // Positive deltaX goes back with PushFromLeft and negative goes forward with PushFromRight,
    // wrapping at both ends; a total of exactly 50 either way changes nothing and leaves the style
    // at Fade.
    const Case cases[] = {
        {0, 80, 2, MIHSliderView::PushFromLeft},    // back from the first: the last
        {2, -80, 0, MIHSliderView::PushFromRight},  // forward from the last: the first
        {1, -60, 2, MIHSliderView::PushFromRight},
        {1, 50, 1, MIHSliderView::Fade},  // not further than 50: nothing
        {1, -50, 1, MIHSliderView::Fade},
    };
    for (const Case& c : cases) {
        slider.displaySlideAtIndex(c.from);
        // The style is reset after the slide is chosen, so any style change checked below can only
        // come from the swipe.
        slider.setTransitionStyle(MIHSliderView::Fade);
        swipe(c.deltaX);
        EXPECT_EQ(slider.indexOfDisplayedSlide(), c.to) << c.from << " by " << c.deltaX;
        EXPECT_EQ(slider.transitionStyle(), c.style) << c.from << " by " << c.deltaX;
    }
    // The accumulated delta outlives the gesture: the last case's -50 is what remains.
    EXPECT_NEAR(slider.scrollDeltaX(), -50, 1);
    // Swiping leaves the scheduled timer running.
    EXPECT_TRUE(slider.transitionTimer()->isActive());
}

TEST_F(SliderTest, SwipeOverAnEmptyShowDoesNothing)
{
    swipe(-120);
    EXPECT_EQ(slider.displayedSlide(), nullptr);
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 0);
}

TEST_F(SliderTest, DotClickShowsThatSlideFromTheRightSide)
{
    std::vector<std::string> log;
    setLogSink([&](const std::string& line) { log.push_back(line); });
    addSlides(3);
    // A click on a later dot pushes from the right over 300 ms and moves the highlight to that
    // dot.
    QTest::mouseClick(dot(2), Qt::LeftButton);
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 2);
    EXPECT_EQ(slider.transitionStyle(), MIHSliderView::PushFromRight);
    EXPECT_EQ(slider.lastTransition().durationMs, 300);
    EXPECT_EQ(slider.dotsControl()->indexOfHighlightedDot(), 2u);

    QTest::mouseClick(dot(2), Qt::LeftButton);  // the displayed slide's own dot
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 2);
    // A click on the displayed slide's own dot, like one on an earlier dot, pushes from the left.
    EXPECT_EQ(slider.transitionStyle(), MIHSliderView::PushFromLeft);

    QTest::mouseClick(dot(0), Qt::LeftButton);
    EXPECT_EQ(slider.indexOfDisplayedSlide(), 0);
    EXPECT_EQ(slider.transitionStyle(), MIHSliderView::PushFromLeft);
    setLogSink({});
    // Each click logs the clicked dot's tag followed by the index that was displayed before the
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"dotView, 2 crrut View:0", "dotView, 2 crrut View:2",
                                              "dotView, 0 crrut View:2"}));

    // The highlighted dot shows the highlighted picture.
    const QImage highlighted = dot(0)->grab().toImage();
    const QImage normal = dot(1)->grab().toImage();
    // Pixel 7,7 lies inside a 15 by 15 dot, so the highlighted and normal pictures must differ
    // there.
    EXPECT_NE(highlighted.pixelColor(7, 7), normal.pixelColor(7, 7));
}

TEST_F(SliderTest, TransitionsSettleOnTheNewSlide)
{
    addSlides(2);
    for (int style : std::initializer_list<int>{MIHSliderView::Fade, MIHSliderView::MoveInFromTop, MIHSliderView::PushFromLeft,
                      MIHSliderView::PushFromRight, 7}) {
        slider.setTransitionStyle(style);
        // With two slides, 1 - index toggles between 0 and 1, so each style switches to the other
        // slide.
        const qsizetype next = 1 - slider.indexOfDisplayedSlide();
        slider.displaySlideAtIndex(next);
        EXPECT_EQ(slider.lastTransition().style, style);
        // Every style, 7 included, must end with the old slide hidden and the new one filling the
        // content view.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !views[1 - next]->isVisibleTo(&slider); }, 3000)) << style;
        EXPECT_EQ(views[next]->geometry(), slider.contentView()->rect()) << style;
        EXPECT_TRUE(views[next]->isVisibleTo(&slider)) << style;
    }
}

// Fade, and a style of no known movement: the new slide fades in over the old one, in place.
TEST_F(SliderTest, FadingStylesBlendTheSlidesInsteadOfSwappingThem)
{
    addSlides(2);
    slider.show();
    for (int style : {int(MIHSliderView::Fade), 7, -1}) {
        slider.setTransitionStyle(style);
        const qsizetype next = 1 - slider.indexOfDisplayedSlide();
        slider.displaySlideAtIndex(next);
        // Right after the switch, the new slide carries an opacity effect below 1 and stands at
        // 0,0 while the old slide stays visible; the old one is hidden only when the fade ends.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(views[next]->graphicsEffect());
        ASSERT_NE(fade, nullptr) << style;
        EXPECT_LT(fade->opacity(), 1.0) << style;
        EXPECT_TRUE(views[1 - next]->isVisibleTo(&slider)) << style << ": the old slide went at once";
        EXPECT_EQ(views[next]->pos(), QPoint(0, 0)) << style;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !views[1 - next]->isVisibleTo(&slider); }, 3000)) << style;
    }
}

TEST_F(SliderTest, TheIncomingSlideEntersFromItsSideAndTheLeavingOneExitsTheOther)
{
    addSlides(2);
    slider.show();
    const int w = slider.contentView()->width();
    const int h = slider.contentView()->height();
    ASSERT_GT(w, 0);
    struct Case {
        int style;
        QPoint incomingStart;  // where the new slide is when the transition begins
        int leavingDirection;  // the sign of the old slide's horizontal travel
    };
    // The incoming slide starts a full content width or height off its side (-w, +w or -h); the
    // leaving slide moves horizontally the other way, or not at all for MoveInFromTop.
    const Case cases[] = {
        {MIHSliderView::PushFromLeft, {-w, 0}, +1},
        {MIHSliderView::PushFromRight, {w, 0}, -1},
        {MIHSliderView::MoveInFromTop, {0, -h}, 0},
    };
    for (const Case& c : cases) {
        slider.setTransitionStyle(c.style);
        const qsizetype next = 1 - slider.indexOfDisplayedSlide();
        QWidget* incoming = views[next];
        QWidget* leaving = views[1 - next];
        slider.displaySlideAtIndex(next);
        EXPECT_EQ(incoming->pos(), c.incomingStart) << c.style;

        // Part of the way: the new slide has come closer, from its own side.
        ASSERT_TRUE(QTest::qWaitFor([&] { return incoming->pos() != c.incomingStart; }, 3000)) << c.style;
        const QPoint along = incoming->pos();
        // If the animation had already finished by the time of this poll, the midway checks are
        // skipped.
        if (incoming->pos() != QPoint(0, 0)) {
            // Same sign on each axis as the start, plus a smaller summed distance from 0,0, means
            // the slide is approaching from its own side; for example, a start x of -w followed by
            // a later x of -w/2.
            EXPECT_TRUE(along.x() * c.incomingStart.x() >= 0 && along.y() * c.incomingStart.y() >= 0) << c.style;
            EXPECT_LT(std::abs(along.x()) + std::abs(along.y()),
                      std::abs(c.incomingStart.x()) + std::abs(c.incomingStart.y())) << c.style;
            const int leftBy = leaving->pos().x();
            EXPECT_EQ(leftBy > 0 ? 1 : leftBy < 0 ? -1 : 0, c.leavingDirection) << c.style;
        }

        EXPECT_TRUE(QTest::qWaitFor([&] { return !leaving->isVisibleTo(&slider); }, 3000)) << c.style;
        EXPECT_EQ(incoming->pos(), QPoint(0, 0)) << c.style;
    }
}
