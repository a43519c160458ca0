// The editor under a real window manager (openbox) on the X server, on the screens people have
// (a laptop's 1366×768, a desktop's 1920×1080 at twice the scale): the frame the window manager
// draws, title bar included, lies inside the work area and clear of the always-on-top drop
// target, and the window manager's close (Alt+F4) with the share panel up ends the panel's modal
// session with the window. A grab of the screen with the framed editor is left in the temporary
// folder (tavrik_editor_openbox_<screen>.png) for a person to look at.

#include "StartedAppTest.h"

#include "AXStatusItemPopup.h"
#include "CropImgWC.h"
#include "JMModalOverlay.h"
#include "ModalSession.h"
#include "Popover.h"
#include "ShareSteps.h"
#include "StatusItem.h"
#include "WindowFrame.h"
#include "X11Connection.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <memory>

namespace {

// The window manager's frame around a window, or the window itself when it has none, in the
// server's pixels: what the user sees of it on screen.
QRect onScreen(const X11Connection& x, xcb_window_t window)
{
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(x.c, xcb_query_tree(x.c, window), nullptr), &free);
        if (!tree)
            return {};
        if (tree->parent == x.root)
            break;
        window = tree->parent;
    }
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, window), nullptr), &free);
    if (!geometry)
        return {};
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

class EditorUnderWindowManager : public StartedAppTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable("openbox").isEmpty()) << "openbox is not installed";
        windowManager.setProgram("openbox");
        windowManager.setArguments({"--sm-disable"});
        windowManager.start();
        ASSERT_TRUE(windowManager.waitForStarted(5000));
        // The window manager is up once it names itself on the root window.
        const bool managing = QTest::qWaitFor(
            [&] { return !x.cardinals(x.root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); }, 10000);
        ASSERT_TRUE(managing) << "openbox did not start managing the screen";
        QTest::qWait(200);  // the toolkit hears of the work area and the supported hints
        StartedAppTest::SetUp();
    }
    void TearDown() override
    {
        StartedAppTest::TearDown();
        windowManager.terminate();
        if (!windowManager.waitForFinished(5000)) {
            windowManager.kill();
            windowManager.waitForFinished(5000);
        }
    }
    CropImgWC* open(const QString& path)
    {
        CropImgWC* editor = dropIntoEditor(path);
        if (!editor || !QTest::qWaitFor([&] { return isFramed(editor); }, 10000))
            return nullptr;
        QTest::qWait(500);  // fitted again to the frame drawn, and the window manager's answer
        return editor;
    }
    QRect workArea() const
    {
        const std::vector<uint32_t> area = x.cardinals(x.root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
        return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])) : QRect();
    }
    static QString screenName()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return QStringLiteral("%1x%2_scale%3")
            .arg(screen->geometry().width() * screen->devicePixelRatio())
            .arg(screen->geometry().height() * screen->devicePixelRatio())
            .arg(screen->devicePixelRatio());
    }

    X11Connection x;
    QProcess windowManager;
};

} // namespace

TEST_F(EditorUnderWindowManager, TheFramedEditorLiesInsideTheWorkAreaClearOfTheDropTarget)
{
    SCOPED_TRACE(qPrintable(screenName()));
    const QRect work = workArea();
    ASSERT_TRUE(work.isValid());
    const QRect target = onScreen(x, xcb_window_t(delegate->statusItemPopup()->statusItem()->window()->winId()));
    ASSERT_TRUE(target.isValid());
    ASSERT_TRUE(work.contains(target));

    const struct {
        const char* name;
        QSize size;
    } photos[] = {{"landscape.png", {6000, 4000}}, {"tall.png", {3000, 4500}}, {"panorama.png", {8000, 2000}}};
    for (const auto& photo : photos) {
        SCOPED_TRACE(photo.name);
        CropImgWC* editor = open(writeImage(home.filePath(photo.name), photo.size));
        ASSERT_NE(editor, nullptr);
        const QRect frame = onScreen(x, xcb_window_t(editor->winId()));
        const qreal ratio = editor->devicePixelRatioF();
        EXPECT_GT(frame.height(), editor->height() * ratio + 10) << "no title bar around the editor";
        EXPECT_TRUE(work.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " outside the work area " << work.width() << "x"
                                          << work.height();
        EXPECT_FALSE(frame.intersects(target)) << "the drop target covers the editor";
        // Even at its smallest, the framed window fits the work area.
        const QSize smallest = (editor->minimumSize().grownBy(windowFrameExtents(editor)) * ratio);
        EXPECT_TRUE(smallest.width() <= work.width() && smallest.height() <= work.height())
            << "minimum " << smallest.width() << "x" << smallest.height();
    }

    const QString file = QDir::temp().filePath(QStringLiteral("tavrik_editor_openbox_%1.png").arg(screenName()));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
}

// Alt+F4 pressed as the user does, through the window manager, with the share panel up.
TEST_F(EditorUnderWindowManager, AltF4WithTheSharePanelUpLeavesTavrikAnswering)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is not installed";
    QPointer<CropImgWC> editor = open(writeImage(home.filePath("photo.png"), {1200, 900}));
    ASSERT_TRUE(editor);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));

    bool leftBehind = false;
    QObject guard;
    const bool closed = shareAnd(
        *editor,
        [&] {
            QProcess::execute("xdotool", {"key", "--clearmodifiers", "alt+F4"});
            // A session the close left running would hold this test inside it for good.
            QTimer::singleShot(5000, &guard, [&] {
                leftBehind = ModalSession::modalWindow() != nullptr;
                while (ModalSession::modalWindow())
                    ModalSession::stopModal();
            });
        },
        10000);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(leftBehind);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, 5000));
    EXPECT_EQ(delegate->cropRotateWC(), nullptr);

    QTest::mouseClick(delegate->statusItemPopup(), Qt::LeftButton);
    ASSERT_NE(delegate->statusItemPopup()->popover(), nullptr);
    EXPECT_TRUE(delegate->statusItemPopup()->popover()->isShown());
}
