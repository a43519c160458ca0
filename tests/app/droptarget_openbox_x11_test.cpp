// Tavrik started as a returning user (its intro turned off, the login question answered) under
// a reparenting window manager, and with none: files dragged by another program onto any point of the drop
// target's face, where it truly stands on the screen, are taken and open the editor or the
// batch window, and a click on it opens the panel right under it; also after a top panel takes
// the top of the screen and the target moves down. Everything is measured on the X server, in
// its pixels, so the same checks hold at scale 2 (the test runs again at that scale). A grab of
// the screen with the panel open is left in the temporary folder
// (tavrik_panel_openbox_<screen>.png) for a person to look at.

#include "Defaults.h"
#include "OpenboxSession.h"
#include "TestHome.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString program = QStringLiteral(TAVRIK_BUNDLE_DIR "/Contents/MacOS/Tavrik");

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class ReturningUser : public FreshHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is not installed";
        Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
        Defaults::standard().setBool("kDontShowIntroSlider", true);
        one = writeImage("one.png");
        two = writeImage("two.png");
    }
    void TearDown() override { quit(); }

    // Starts Tavrik; false when its drop target does not show in the top right of the work area.
    bool start()
    {
        tavrik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tavrik.start(program, {});
        if (!tavrik.waitForStarted())
            return false;
        return waitFor([&] {
            const std::vector<xcb_window_t> windows = x11::shownWindowsOf(x, tavrik.processId());
            if (windows.empty())
                return false;
            target = windows.front();
            const QRect place = x11::placeOf(x, target), work = x11::workArea(x);
            return work.contains(place) && place.top() == work.top() && place.right() > work.center().x();
        });
    }
    void quit()
    {
        if (tavrik.state() == QProcess::NotRunning)
            return;
        tavrik.terminate();
        if (!tavrik.waitForFinished(10000)) {
            tavrik.kill();
            tavrik.waitForFinished(5000);
        }
    }

    QString writeImage(const QString& name) const
    {
        const QString path = home.filePath(name);
        QImage image(1200, 900, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Drags the files onto that point of the screen as a file manager does; true when taken.
    static bool dropAt(QPoint point, const QStringList& files)
    {
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        source.start(TAVRIK_XDND_FILES_SOURCE, QStringList{QString::number(point.x()), QString::number(point.y())} + files);
        return source.waitForFinished(30000) && source.exitStatus() == QProcess::NormalExit && source.exitCode() == 0;
    }

    // A window of Tavrik's that was not shown before, once it shows.
    xcb_window_t newWindow(const std::vector<xcb_window_t>& before, const QString& name = {})
    {
        xcb_window_t found = XCB_WINDOW_NONE;
        waitFor([&] {
            for (const xcb_window_t window : x11::shownWindowsOf(x, tavrik.processId()))
                if (std::find(before.begin(), before.end(), window) == before.end() &&
                    (name.isEmpty() || x11::nameOf(x, window) == name))
                    found = window;
            return found != XCB_WINDOW_NONE;
        });
        return found;
    }

    // The target's centre and a point just inside each corner; every drop of one file opens the
    // editor, of two files the batch window; a click opens the panel right under the target.
    void expectDropsTakenAndThePanelUnderTheTarget(const char* screenshotName = nullptr)
    {
        const QRect face = x11::placeOf(x, target);
        SCOPED_TRACE(qPrintable("target at " + describe(face)));
        const int inset = 2;
        const QPoint points[] = {face.center(),
                                 face.topLeft() + QPoint(inset, inset),
                                 face.topRight() + QPoint(-inset, inset),
                                 face.bottomLeft() + QPoint(inset, -inset),
                                 face.bottomRight() + QPoint(-inset, -inset)};

        const std::vector<xcb_window_t> atStart = x11::shownWindowsOf(x, tavrik.processId());
        // Tavrik hears where the window manager put its window a moment after it shows; a drag
        // from a person comes later than that.
        ASSERT_TRUE(waitFor([&] { return dropAt(face.center(), {one}); }, 5000))
            << "the target never took a drop";
        for (const QPoint point : points)
            EXPECT_TRUE(dropAt(point, {one})) << "one file at " << point.x() << "," << point.y();
        EXPECT_NE(newWindow(atStart, "one.png"), XCB_WINDOW_NONE) << "the editor did not open";

        const std::vector<xcb_window_t> withEditor = x11::shownWindowsOf(x, tavrik.processId());
        for (const QPoint point : points)
            EXPECT_TRUE(dropAt(point, {one, two})) << "two files at " << point.x() << "," << point.y();
        EXPECT_NE(newWindow(withEditor, "Tavrik"), XCB_WINDOW_NONE) << "the batch window did not open";

        const std::vector<xcb_window_t> beforeClick = x11::shownWindowsOf(x, tavrik.processId());
        QProcess::execute("xdotool", {"mousemove", QString::number(face.center().x()),
                                      QString::number(face.center().y()), "click", "1"});
        const xcb_window_t panel = newWindow(beforeClick);
        ASSERT_NE(panel, XCB_WINDOW_NONE) << "the panel did not open";
        const QRect shown = x11::placeOf(x, panel);
        SCOPED_TRACE(qPrintable("panel at " + describe(shown)));
        EXPECT_GT(shown.top(), face.bottom()) << "the panel covers the target";
        EXPECT_LT(shown.top(), face.bottom() + face.height() / 2) << "the panel hangs far below the target";
        EXPECT_TRUE(shown.left() <= face.center().x() && face.center().x() <= shown.right())
            << "the panel is not under the target";

        if (screenshotName) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QString file = QDir::temp().filePath(QStringLiteral("%1_%2x%3_scale%4.png")
                                                           .arg(screenshotName)
                                                           .arg(screen->geometry().width() * screen->devicePixelRatio())
                                                           .arg(screen->geometry().height() * screen->devicePixelRatio())
                                                           .arg(screen->devicePixelRatio()));
            EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
            std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
        }
    }

    bool startWindowManager()
    {
        openbox.emplace();
        return openbox->ok();
    }

    std::optional<Openbox> openbox;
    X11Connection x;
    QProcess tavrik;
    xcb_window_t target = XCB_WINDOW_NONE;
    QString one, two;
};

// Under openbox, or with no window manager at all.
class ReturningUserAtEveryStart : public ReturningUser, public ::testing::WithParamInterface<bool> {};

} // namespace

// Several starts: how the window manager's placing and the toolkit's reading of it interleave
// differs from one start to the next.
TEST_P(ReturningUserAtEveryStart, TheWholeTargetTakesDropsAndThePanelHangsUnderIt)
{
    if (GetParam())
        ASSERT_TRUE(startWindowManager()) << "openbox did not start managing the screen";
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(start()) << "the drop target did not show in the top right of the work area";
        expectDropsTakenAndThePanelUnderTheTarget(run == 1 && GetParam() ? "tavrik_panel_openbox_returning" : nullptr);
        quit();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ReturningUserAtEveryStart, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Openbox" : "None"; });

TEST_F(ReturningUser, UnderOpenboxAfterATopPanelAppearsTheMovedTargetStillTakesDropsAndHangsThePanelUnderIt)
{
    ASSERT_TRUE(startWindowManager()) << "openbox did not start managing the screen";
    ASSERT_TRUE(start());
    const QRect before = x11::placeOf(x, target);
    const int panelHeight = 40;
    TopPanel panel(x, panelHeight);
    ASSERT_TRUE(waitFor([&] { return x11::placeOf(x, target).top() == panelHeight; }))
        << "the target stayed at " << qPrintable(describe(x11::placeOf(x, target))) << ", was at "
        << qPrintable(describe(before));
    expectDropsTakenAndThePanelUnderTheTarget("tavrik_panel_openbox");
}
