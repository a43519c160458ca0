/*
 * Drives JMModalOverlay through a fixture that puts a panel into a shown 400 by 300 window,
 * records the delegate's callbacks, and separately records every notification posted for the
 * overlay. Most tests turn animation off, so showInWindow stays inside a modal session until the
 * overlay closes. Steps queued with duringSession therefore run inside that session and must end
 * it themselves, or the test never returns. The animated tests instead return from showInWindow at
 * once and poll with waitFor until the overlay is gone. Together the tests pin down the
 * notification order, input blocking, size locking, argument checks and the
 * direction-to-transition table.
 */
#include "JMModalOverlay.h"
#include "JMOverlayView.h"
#include "ModalSession.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Logs each delegate callback by its notification name and logs every close query as shouldClose;
// allowClose decides that answer, so a test can make the overlay refuse to close.
class RecordingDelegate : public JMModalOverlayDelegate {
public:
    QStringList calls;
    bool allowClose = true;
    bool modalOverlayShouldClose(JMModalOverlay*) override
    {
        calls << "shouldClose";
        return allowClose;
    }
    void modalOverlayWillShow(const Notification& n) override { calls << n.name; }
    void modalOverlayDidShow(const Notification& n) override { calls << n.name; }
    void modalOverlayWillClose(const Notification& n) override { calls << n.name; }
    void modalOverlayDidClose(const Notification& n) override { calls << n.name; }
};

// The order a complete show and close must produce, used both as the expected list and to register
// one observer per name.
const QStringList kFullCycle = {JMModalOverlayWillShowNotification, JMModalOverlayDidShowNotification,
                                JMModalOverlayWillCloseNotification, JMModalOverlayDidCloseNotification};

// Polls done every 10 ms while qWait spins the event loop, so timers and animations keep running;
// the final call means a condition that turns true just as the deadline passes still counts.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

class OverlayTest : public ::testing::Test {
protected:
    // The window owns home and home owns panel, so the panel starts under home; the background
    // click test checks it is handed back there.
    QWidget window;
    QWidget* home = new QWidget(&window);
    QWidget* panel = new QWidget(home);
    JMModalOverlay overlay;
    RecordingDelegate delegate;
    // Filled by the notification center observers, independent of what the delegate hears.
    QStringList posted;

    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        panel->resize(150, 80);
        overlay.setContentViewController(panel);
        overlay.setDelegate(&delegate);
        // Each observer takes the window as observer object and the overlay as the last argument;
        // the next test shows this is enough for posted to receive anything posted under the
        // overlay, whoever posts it.
        for (const QString& name : kFullCycle)
            NotificationCenter::defaultCenter().addObserver(
                &window, name, [this](const Notification& n) { posted << n.name; }, &overlay);
    }
    // Returns the first overlay view found under the window, or null when there is none.
    JMOverlayView* background() const { return window.findChild<JMOverlayView*>(); }
    // Runs `step` inside the overlay's modal session, which starts once showInWindow is called.
    void duringSession(std::function<void()> step) { QTimer::singleShot(0, &window, std::move(step)); }
};

TEST_F(OverlayTest, DefaultsHoldFromConstruction)
{
    // A fresh overlay rather than the fixture's, so the content panel and delegate set in SetUp
    // cannot affect the defaults.
    JMModalOverlay fresh;
    EXPECT_FALSE(fresh.isShown());
    EXPECT_TRUE(fresh.animates());
    EXPECT_EQ(fresh.animationDirection(), 0);
    EXPECT_TRUE(fresh.shouldCloseWhenClickOnBackground());
    EXPECT_TRUE(fresh.shouldOverlayTitleBar());
    EXPECT_EQ(fresh.backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.4f));
    EXPECT_FALSE(fresh.appearance().has_value());
}

// The delegate hears the overlay itself, not whoever posts a notification under its name.
TEST_F(OverlayTest, DelegateIgnoresNotificationsPostedByOthers)
{
    for (const QString& name : kFullCycle)
        NotificationCenter::defaultCenter().post(name, &overlay);
    EXPECT_EQ(posted, kFullCycle);
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(OverlayTest, BackgroundClickEndsSessionWithFourNotificationsInOrder)
{
    overlay.setAnimates(false);
    bool wasModal = false;
    QRect panelFrame;
    duringSession([&] {
        // Checked from inside the session: a modal window is registered and the overlay reports
        // itself shown.
        wasModal = ModalSession::modalWindow() != nullptr && overlay.isShown();
        panelFrame = panel->geometry();
        QTest::mouseClick(background(), Qt::LeftButton, {}, QPoint(10, 10));
    });
    overlay.showInWindow(&window);  // returns when the session is over

    EXPECT_TRUE(wasModal);
    // Window 400 wide and panel 150 wide give x = 400 - 150 = 250, and the panel's height grows
    // from 80 to the window's 300.
    EXPECT_EQ(panelFrame, QRect(250, 0, 150, 300));  // against the right edge, full height
    EXPECT_FALSE(overlay.isShown());
    EXPECT_EQ(ModalSession::modalWindow(), nullptr);
    EXPECT_EQ(posted, kFullCycle);
    // The shouldClose query comes between DidShow and WillClose, after the background click and
    // before any close notification.
    EXPECT_EQ(delegate.calls, QStringList({kFullCycle[0], kFullCycle[1], "shouldClose", kFullCycle[2], kFullCycle[3]}));
    // The panel goes back where it came from, hidden.
    EXPECT_EQ(panel->parentWidget(), home);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(OverlayTest, OnlyTheOverlayTakesInputWhileShown)
{
    overlay.setAnimates(false);
    QWidget other;
    // The button sits in a separate top-level window, so a click on it is outside the overlay
    // altogether.
    auto* button = new QPushButton(&other);
    other.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    bool panelClickKeptOverlay = false;
    duringSession([&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));  // the panel's own background
        // A click on the panel itself must not count as a background click.
        panelClickKeptOverlay = overlay.isShown();
        overlay.close();
    });
    overlay.showInWindow(&window);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(panelClickKeptOverlay);
    // Once the session ends, the other window takes input again, so the block lasted only as long
    // as the session.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayTest, WorksOverAWindowModalSheet)
{
    // Here the overlay's host is a window-modal dialog rather than a top-level window, and the
    // panel is a child of that dialog.
    QDialog sheet(&window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.resize(300, 200);
    auto* field = new QLineEdit(&sheet);
    auto* sheetPanel = new QWidget(&sheet);
    sheetPanel->resize(100, 50);
    sheet.open();
    field->setFocus();
    overlay.setAnimates(false);
    overlay.setContentViewController(sheetPanel);
    duringSession([&] {
        QTest::keyClicks(field, "12");  // under the overlay: refused
        // The overlay view is searched for under the sheet, because the overlay was shown in the
        // sheet and not in the fixture window.
        QTest::mouseClick(sheet.findChild<JMOverlayView*>(), Qt::LeftButton, {}, QPoint(10, 10));
    });
    overlay.showInWindow(&sheet);
    EXPECT_FALSE(overlay.isShown());
    // The keys typed during the session left the field empty; once the overlay has closed, the
    // same keys reach it.
    EXPECT_EQ(field->text(), "");
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->text(), "12");
}

TEST_F(OverlayTest, RefusedCloseKeepsItUpUntilClosedDirectly)
{
    overlay.setAnimates(false);
    struct Case {
        const char* name;
        bool clickCloses;
        bool delegateAllows;
    };
    // Two ways a background click must fail to close the overlay: it is told not to close on
    // background clicks, or the delegate answers no. In both cases only close() ends the session.
    for (const Case& c : {Case{"no close on click", false, true}, Case{"delegate says no", true, false}}) {
        SCOPED_TRACE(c.name);
        overlay.setShouldCloseWhenClickOnBackground(c.clickCloses);
        delegate.allowClose = c.delegateAllows;
        bool stillShown = false;
        duringSession([&] {
            QTest::mouseClick(background(), Qt::LeftButton, {}, QPoint(10, 10));
            stillShown = overlay.isShown() && ModalSession::modalWindow();
            // Without this direct close, the showInWindow call below would never return.
            overlay.close();
        });
        overlay.showInWindow(&window);
        EXPECT_TRUE(stillShown);
        EXPECT_FALSE(overlay.isShown());
    }
}

TEST_F(OverlayTest, AnimatedShowReturnsAtOnceAndIgnoresEarlyClose)
{
    overlay.setAnimationDirection(4);
    // With animation on, showInWindow returns while the panel is still sliding in; close() at this
    // point comes before the session and is ignored, so only WillShow has been posted.
    overlay.showInWindow(&window);
    EXPECT_TRUE(overlay.isShown());
    overlay.close();  // the session has not started yet
    EXPECT_EQ(posted, QStringList{JMModalOverlayWillShowNotification});

    // The session starts when the panel has slid in; close it from there.
    QTimer::singleShot(600, &window, [&] {
        // By 600 ms the 300 ms slide-in is expected to be over, so the panel stands in its final
        // frame and the modal window is the overlay view's parent.
        EXPECT_EQ(panel->geometry(), QRect(250, 0, 150, 300));
        EXPECT_EQ(ModalSession::modalWindow(), background()->parentWidget());
        QTest::mouseClick(background(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(overlay.isShown());  // still there while it slides out
    });
    // waitFor keeps the event loop running, so the timer above fires and the slide-out can finish.
    EXPECT_TRUE(waitFor([&] { return !overlay.isShown(); }));
    EXPECT_EQ(posted, kFullCycle);
}

TEST_F(OverlayTest, TheLayerHasRoundedCorners)
{
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    overlay.setAnimates(false);
    QImage shot;
    duringSession([&] {
        shot = window.grab().toImage();
        overlay.close();
    });
    overlay.showInWindow(&window);
    ASSERT_FALSE(shot.isNull());
    // Sampled at x 10, y 150, far from every corner, to get the colour the layer paints over
    // white.
    const QColor tint = shot.pixelColor(10, 150);
    ASSERT_NE(tint, QColor(Qt::white)) << "the layer tints the window";
    // The four outermost corner pixels stay white while points a few pixels in along the edges,
    // and the middles of the top and bottom edges, are tinted, so the layer is clipped with
    // rounded corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299)})
        EXPECT_EQ(shot.pixelColor(corner), QColor(Qt::white)) << corner.x() << "," << corner.y();
    for (const QPoint edge : {QPoint(4, 0), QPoint(0, 4), QPoint(200, 0), QPoint(200, 299)})
        EXPECT_EQ(shot.pixelColor(edge), tint) << edge.x() << "," << edge.y();
}

TEST_F(OverlayTest, ThePanelComesInFromItsSideAndLeavesTheSameWay)
{
    panel->setAutoFillBackground(true);
    QPalette red = panel->palette();
    red.setColor(QPalette::Window, Qt::red);
    panel->setPalette(red);
    // The same standing frame as in the background click test: against the right edge, at full
    // height.
    const QRect standing(250, 0, 150, 300);

    // Which way from its standing place the moving panel's picture lies (x right, y down); null
    // while it stands there or does not show.
    const auto pictureSide = [&] {
        // The overlay view's first direct child widget is taken as the container that holds the
        // moving panel.
        QWidget* container = background() ? background()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                                           : nullptr;
        if (!container)
            return QPoint();
        const QImage shot = container->grab().toImage();
        QRect painted;
        // Scans every second pixel in each direction and unites a 2 by 2 square for each strongly
        // red pixel, giving a bounding box of the panel's picture.
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                    painted |= QRect(x, y, 2, 2);
            }
        if (painted.isEmpty())
            return QPoint();
        // Compares centres: QRect(250, 0, 150, 300) has centre x 324, so a picture centred at x
        // 200 gives -124 and thus -1 (left), while an offset of 5 falls inside the 8 pixel dead
        // zone and gives 0.
        const QPoint off = painted.center() - standing.center();
        const auto sign = [](int v) { return std::abs(v) > 8 ? (v > 0 ? 1 : -1) : 0; };
        return QPoint(sign(off.x()), sign(off.y()));
    };

    struct Case {
        int direction;
        QPoint side;  // where the panel comes from and where it goes
    };
    // Direction 1 comes in from above and leaves upward, 2 from below, 3 from the left and 4 from
    // the right; with y pointing down, above is (0, -1).
    for (const Case& c : {Case{1, {0, -1}}, Case{2, {0, 1}}, Case{3, {-1, 0}}, Case{4, {1, 0}}}) {
        SCOPED_TRACE(c.direction);
        bool leaving = false;
        QPoint cameFrom;
        QPoint wentTo;
        QRect standingInSession;
        // Samples the picture as it moves; once the session runs (the panel is in), closes it.
        QTimer sampler;
        sampler.setInterval(5);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            // The first tick that sees a modal window takes the slide-in as done: it records the
            // frame and clicks the background, and later ticks sample the way out.
            if (!leaving && ModalSession::modalWindow()) {
                leaving = true;
                standingInSession = panel->geometry();
                QTest::mouseClick(background(), Qt::LeftButton, {}, QPoint(10, 10));
                return;
            }
            QPoint& side = leaving ? wentTo : cameFrom;
            // Only the first non-null reading is kept for each phase, so one clear sample while
            // moving fixes the side.
            if (side.isNull())
                side = pictureSide();
        });
        sampler.start();
        overlay.setAnimationDirection(c.direction);
        overlay.showInWindow(&window);
        // A hard assertion, since the checks below would read incomplete samples if the cycle
        // never finished.
        ASSERT_TRUE(waitFor([&] { return leaving && !overlay.isShown(); }));
        sampler.stop();
        EXPECT_EQ(cameFrom, c.side) << "coming in";
        EXPECT_EQ(standingInSession, standing);
        EXPECT_EQ(wentTo, c.side) << "going out";
    }
}

TEST_F(OverlayTest, ParentGoingAwayMidAnimationEndsTheOverlay)
{
    auto* doomed = new QWidget;
    doomed->resize(300, 200);
    doomed->show();
    auto* doomedPanel = new QWidget(doomed);
    overlay.setContentViewController(doomedPanel);
    // An animated show into a separate top-level widget, which is then deleted while the panel is
    // still sliding in.
    overlay.showInWindow(doomed);
    delete doomed;
    EXPECT_FALSE(overlay.isShown());
    EXPECT_TRUE(waitFor([&] { return posted.size() == 3; }));
    // DidShow never comes because the session never started, yet WillClose and DidClose still
    // follow WillShow.
    EXPECT_EQ(posted, QStringList({kFullCycle[0], kFullCycle[2], kFullCycle[3]}));
    // The overlay drops its reference to the panel, which was destroyed together with its parent.
    EXPECT_EQ(overlay.contentViewController(), nullptr);
}

TEST_F(OverlayTest, ParentSizeIsLockedWhileShownOnly)
{
    overlay.setAnimates(false);
    // One pass with the window freely resizable and one with it fixed at 400 by 300; in both
    // passes the minimum and maximum sizes must match while the overlay is shown.
    for (bool resizable : {true, false}) {
        SCOPED_TRACE(resizable);
        if (!resizable)
            window.setFixedSize(400, 300);
        bool lockedWhileShown = false;
        duringSession([&] {
            lockedWhileShown = window.minimumSize() == window.maximumSize();
            overlay.close();
        });
        overlay.showInWindow(&window);
        EXPECT_TRUE(lockedWhileShown);
        // Afterwards the resizable pass has differing limits again, while the fixed pass keeps the
        // equal limits setFixedSize gave it.
        EXPECT_EQ(window.minimumSize() != window.maximumSize(), resizable);
    }
}

TEST_F(OverlayTest, ArgumentsAreCheckedBeforeAnythingChanges)
{
    // A null window is rejected with invalid_argument, and a missing content panel with a
    // logic_error carrying exactly that message.
    EXPECT_THROW(overlay.showInWindow(nullptr), std::invalid_argument);
    overlay.setContentViewController(nullptr);
    try {
        overlay.showInWindow(&window);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "contentViewController is nil");
    }
    // Neither failure shows the overlay or posts anything, so the checks come before any state
    // changes.
    EXPECT_FALSE(overlay.isShown());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(OverlayTest, DirectionTable)
{
    using T = OverlayTransition::Type;
    using S = OverlayTransition::Subtype;
    struct Case {
        int direction;
        T type;
        S appear;
        S disappear;
    };
    // Directions 1 to 4 push, and each leaves toward the side opposite to the one it came from; 0,
    // 5 and -1 all fall back to a fade with no subtype.
    for (const Case& c : {Case{1, T::Push, S::FromTop, S::FromBottom}, Case{2, T::Push, S::FromBottom, S::FromTop},
                          Case{3, T::Push, S::FromLeft, S::FromRight}, Case{4, T::Push, S::FromRight, S::FromLeft},
                          Case{0, T::Fade, S::None, S::None}, Case{5, T::Fade, S::None, S::None},
                          Case{-1, T::Fade, S::None, S::None}}) {
        SCOPED_TRACE(c.direction);
        const OverlayTransition in = JMModalOverlay::_appearAnimationForDirection(c.direction);
        const OverlayTransition out = JMModalOverlay::_dissapearAnimationForDirection(c.direction);
        EXPECT_EQ(in.type, c.type);
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(in.subtype, c.appear);
        EXPECT_EQ(out.subtype, c.disappear);
        // Both ways last 300 ms for every direction, the fade fallback included.
        EXPECT_EQ(in.durationMs, 300);
        EXPECT_EQ(out.durationMs, 300);
        // Appearing eases out (quick start), disappearing eases in (slow start).
        EXPECT_GT(in.easing.valueForProgress(0.25), 0.25);
        EXPECT_LT(out.easing.valueForProgress(0.25), 0.25);
    }
}

} // namespace
