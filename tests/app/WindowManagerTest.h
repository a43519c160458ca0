#pragma once
// The program under a real window manager (openbox) on the X server, with a top panel of 24
// pixels that the window manager keeps windows clear of, as on the desktops people have. Every
// measure is taken once the window manager has published the work area and the toolkit has
// heard of it, and a window is measured once the window manager has framed it and it has come
// to rest. Positions are the X server's, in its pixels, whatever the program's scale.

#include "StartedAppTest.h"

#include "WindowControls.h"
#include "WindowFrame.h"
#include "X11Connection.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <cstring>
#include <memory>
#include <utility>

class UnderWindowManager : public StartedAppTest {
protected:
    static constexpr int panelHeight = 24;

    void SetUp() override
    {
        ASSERT_TRUE(x.ok());
        ASSERT_FALSE(QStandardPaths::findExecutable("openbox").isEmpty()) << "openbox is not installed";
        // On the screen before the window manager starts, which takes it in with the windows it
        // finds: a window mapped while it starts up may be missed.
        showPanel();
        windowManager.setProgram("openbox");
        windowManager.setArguments({"--sm-disable"});
        windowManager.start();
        ASSERT_TRUE(windowManager.waitForStarted(5000));
        // The window manager is up once it names itself on the root window.
        const bool managing = QTest::qWaitFor(
            [&] { return !x.cardinals(x.root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); }, 20000);
        ASSERT_TRUE(managing) << "openbox did not start managing the screen";
        // Under load the window manager publishes the work area a while after it names itself,
        // and the toolkit hears of it later still: nothing is measured before both have.
        const bool published = QTest::qWaitFor([&] { return workArea() == expectedWorkArea(); }, 20000);
        ASSERT_TRUE(published) << "openbox did not publish the work area left by the panel";
        ASSERT_TRUE(QTest::qWaitFor([&] { return toolkitWorkArea() == workArea(); }, 20000))
            << "the toolkit did not hear of the work area";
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

    // The window manager's frame around a window, or the window itself when it has none: what
    // the user sees of it on screen.
    QRect onScreen(const QWidget* window) const
    {
        xcb_window_t id = xcb_window_t(window->winId());
        for (;;) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
                xcb_query_tree_reply(x.c, xcb_query_tree(x.c, id), nullptr), &free);
            if (!tree)
                return {};
            if (tree->parent == x.root)
                break;
            id = tree->parent;
        }
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, id), nullptr), &free);
        if (!geometry)
            return {};
        const int border = geometry->border_width;
        return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    }
    // A widget's rectangle on screen, from where the X server has its window's inside.
    QRect onScreenOf(QWidget* widget) const
    {
        const auto id = xcb_window_t(widget->window()->winId());
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
            xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, id, x.root, 0, 0), nullptr), &free);
        if (!origin)
            return {};
        const qreal ratio = widget->devicePixelRatioF();
        const QRect inWindow = rectInWindow(widget);
        return QRect(QPoint(origin->dst_x, origin->dst_y) + QPoint(qRound(inWindow.x() * ratio), qRound(inWindow.y() * ratio)),
                     QSize(qRound(inWindow.width() * ratio), qRound(inWindow.height() * ratio)));
    }

    // True once the window manager has framed the shown window and the frame has stopped moving
    // (the window is fitted again to the frame drawn).
    bool framedAndAtRest(QWidget* window)
    {
        if (!QTest::qWaitFor(
                [&] {
                    return isFramed(window)
                           && x.cardinals(xcb_window_t(window->winId()), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4;
                },
                20000))
            return false;
        // At rest: the frame and the window inside it unchanged for a while, however busy the
        // machine is.
        const auto place = [&] { return std::make_pair(onScreen(window), window->geometry()); };
        auto last = place();
        QElapsedTimer still;
        still.start();
        return QTest::qWaitFor(
            [&] {
                const auto now = place();
                if (now != last)
                    still.restart();
                last = now;
                return still.hasExpired(400);
            },
            20000);
    }

    // The framed window, title bar included, lies inside the work area, and so does every
    // control and text in it, each whole.
    void expectInsideTheWorkArea(QWidget* window)
    {
        const QRect work = workArea();
        const QRect frame = onScreen(window);
        const qreal ratio = window->devicePixelRatioF();
        EXPECT_GT(frame.height(), window->height() * ratio + 10) << "no title bar around the window";
        EXPECT_TRUE(work.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " outside the work area " << work.x() << ","
                                          << work.y() << " " << work.width() << "x" << work.height();
        const QList<QWidget*> widgets = controlsAndLabelsOf(window);
        EXPECT_GT(widgets.size(), 10);
        for (QWidget* widget : widgets) {
            const QRect at = onScreenOf(widget);
            EXPECT_TRUE(work.contains(at)) << qPrintable(widget->objectName()) << " at " << at.x() << "," << at.y()
                                           << " " << at.width() << "x" << at.height() << " is out of reach";
            EXPECT_FALSE(isSqueezed(widget)) << qPrintable(widget->objectName()) << " is cut: " << widget->width()
                                             << "x" << widget->height() << " for "
                                             << widget->minimumSizeHint().width() << "x"
                                             << widget->minimumSizeHint().height();
        }
        // Even at its smallest, the framed window fits the work area.
        const QSize smallest = window->minimumSize().grownBy(windowFrameExtents(window)) * ratio;
        EXPECT_TRUE(smallest.width() <= work.width() && smallest.height() <= work.height())
            << "minimum " << smallest.width() << "x" << smallest.height();
    }

    void saveScreen(const QString& what)
    {
        const QString file = QDir::temp().filePath(QStringLiteral("tavrik_%1_openbox_%2.png").arg(what, screenName()));
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
        std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
    }

    X11Connection x;
    QProcess windowManager;

private:
    QSize screenPixels() const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
        return {screen->width_in_pixels, screen->height_in_pixels};
    }
    QRect expectedWorkArea() const
    {
        return QRect(QPoint(0, panelHeight), screenPixels() - QSize(0, panelHeight));
    }
    // The toolkit's work area, in the X server's pixels.
    static QRect toolkitWorkArea()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        const qreal ratio = screen->devicePixelRatio();
        return QRect(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                     qRound(area.height() * ratio));
    }
    // The atom of that name, made when the server has none yet (no window manager has run).
    xcb_atom_t internedAtom(const char* name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(x.c, xcb_intern_atom(x.c, 0, uint16_t(strlen(name)), name), nullptr), &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // A dock along the top of the screen that reserves its height, as a desktop's panel does.
    void showPanel()
    {
        const QSize screen = screenPixels();
        panel_ = xcb_generate_id(x.c);
        xcb_create_window(x.c, XCB_COPY_FROM_PARENT, panel_, x.root, 0, 0, uint16_t(screen.width()), panelHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t dock = internedAtom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, panel_, internedAtom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        const uint32_t strut[4] = {0, 0, uint32_t(panelHeight), 0};
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, panel_, internedAtom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
        const uint32_t partial[12] = {0, 0, uint32_t(panelHeight), 0, 0, 0, 0, 0, 0, uint32_t(screen.width() - 1), 0, 0};
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, panel_, internedAtom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                            12, partial);
        xcb_map_window(x.c, panel_);
        xcb_flush(x.c);
    }

    xcb_window_t panel_ = 0;
};
