// Runs on a real X server with no window manager; the test plays the window manager's part by
// publishing the client list and the active window on the root window, as one would.

#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QCursor>
#include <QTest>
#include <QWidget>
#include <xcb/xcb.h>
#include <unistd.h>

namespace {

// A raw xcb connection used to set the root-window and window properties that a window manager
// would publish, for Utils to read.
class X11 {
public:
    // Connects to the display named by the environment and keeps the root window of its first
    // screen.
    X11() : c_(xcb_connect(nullptr, nullptr)), root_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root) {}
    ~X11() { xcb_disconnect(c_); }

    // Interns the atom, creating it if the server does not know it yet, and frees the reply after
    // copying the value out.
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        free(reply);
        return value;
    }
    // Replaces the property on the root window with a list of 32-bit window ids; an empty vector
    // publishes an empty list. The flush sends the change before Utils reads it over its own
    // connection.
    void setWindows(const char* property, const std::vector<xcb_window_t>& windows)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom(property), XCB_ATOM_WINDOW, 32,
                            uint32_t(windows.size()), windows.data());
        xcb_flush(c_);
    }
    // WM_CLASS holds the instance and then the class, each followed by a NUL, and the length
    // counts both NULs: "viewer" (6) + 1 + "org.example.Viewer" (18) + 1 gives 26.
    void setClass(xcb_window_t window, const QByteArray& instanceAndClass)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(instanceAndClass.size()), instanceAndClass.constData());
        xcb_flush(c_);
    }

private:
    // Owned by this object and closed in the destructor.
    xcb_connection_t* c_;
    xcb_window_t root_;
};

// Waits until the window is exposed, so that its id and geometry are real on the X server before
// any property is set on it.
std::unique_ptr<QWidget> shownWindow(const QRect& geometry)
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(geometry);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

using WindowsTest = FreshHomeTest;

} // namespace

TEST_F(WindowsTest, WindowsAndProgramsAsTheWindowManagerListsThem)
{
    // No list published yet: every answer is its "none".
    X11 x;
    // With both lists empty, every query below gives its empty answer: a null rectangle, an empty
    // identifier and no programs.
    x.setWindows("_NET_CLIENT_LIST_STACKING", {});
    x.setWindows("_NET_ACTIVE_WINDOW", {});
    EXPECT_TRUE(Utils::getWindowBoundsofFrontMostApp().isNull());
    EXPECT_EQ(Utils::bundleIdOfTheAppWhereTheCursorIs_wind({10, 10}), "");
    EXPECT_TRUE(Utils::runningAppsWithRegularActPolicy().isEmpty());

    // A program known by its entry's file name, and one known by the window class its entry names.
    writeFile(home.filePath(".local/share/applications/org.example.Viewer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Viewer\n");
    // The Paint entry names the window class "Painter", so a window of that class maps to
    // org.example.Paint; the Viewer window's class is the entry's own file name.
    writeFile(home.filePath(".local/share/applications/org.example.Paint.desktop"),
              "[Desktop Entry]\nType=Application\nName=Paint\nStartupWMClass=Painter\n");

    const auto viewer = shownWindow({100, 100, 300, 200});
    const auto painter = shownWindow({300, 150, 200, 200});
    auto hidden = std::make_unique<QWidget>();
    // Never shown; winId forces a native window, so it gets an X id and can still be listed.
    hidden->winId();
    x.setClass(xcb_window_t(viewer->winId()), QByteArray("viewer\0org.example.Viewer\0", 26));
    x.setClass(xcb_window_t(painter->winId()), QByteArray("painter\0Painter\0", 16));
    x.setClass(xcb_window_t(hidden->winId()), QByteArray("other\0Other\0", 12));
    // Bottom to top: the hidden one, the viewer, the painter above it.
    x.setWindows("_NET_CLIENT_LIST_STACKING",
                 {xcb_window_t(hidden->winId()), xcb_window_t(viewer->winId()), xcb_window_t(painter->winId())});
    // The viewer is the active window even though the painter is above it, so the front-most
    // bounds are the viewer's.
    x.setWindows("_NET_ACTIVE_WINDOW", {xcb_window_t(viewer->winId())});

    EXPECT_EQ(Utils::getWindowBoundsofFrontMostApp(), QRect(100, 100, 300, 200));
    // The point 350,200 is inside the viewer (100 to 400, 100 to 300) and inside the painter (300
    // to 500, 150 to 350); the painter is later in the stacking list, so it wins. 5,5 is inside no
    // window.
    const std::pair<QPoint, const char*> cases[] = {
        {{350, 200}, "org.example.Paint"},   // where both overlap, the one in front
        {{150, 150}, "org.example.Viewer"},
        {{5, 5}, ""},
    };
    for (const auto& [point, identifier] : cases)
        EXPECT_EQ(Utils::bundleIdOfTheAppWhereTheCursorIs_wind(point), identifier) << point.x() << "," << point.y();

    // Programs with windows count, shown or not; each once.
    const QList<Utils::RunningApplication> running = Utils::runningAppsWithRegularActPolicy();
    // One entry per program, from the top of the stack down: Paint first and the hidden window's
    // program last; every window belongs to this test process, so its pid is reported.
    ASSERT_EQ(running.size(), 3);
    EXPECT_EQ(running[0], (Utils::RunningApplication{"org.example.Paint", "Painter", qint64(getpid())}));
    EXPECT_EQ(running[2].bundleIdentifier, "Other");  // no entry: its class stands for it
    EXPECT_TRUE(Utils::runningAppsWithAccessoryPolicy().isEmpty());

    EXPECT_TRUE(Utils::isWindowVisibl(viewer.get()));
    // The window that was never shown is reported as not visible.
    EXPECT_FALSE(Utils::isWindowVisibl(hidden.get()));

    // The pointer is told with the origin at the bottom left.
    QCursor::setPos(200, 150);
    // Gives the pointer move time to reach the server before it is read back.
    QTest::qWait(50);
    const int height = QGuiApplication::primaryScreen()->geometry().height();
    // y is flipped against the primary screen's height: a pointer at y 150 is reported as height -
    // 150.
    EXPECT_EQ(Utils::getMouseClickLocationPoint(), (Point{200, double(height - 150)}));
}

TEST_F(WindowsTest, FileManagerInFront)
{
    const QByteArray oldPath = qgetenv("PATH");
    // The fake xdg-mime names org.example.Files.desktop as the default handler it is asked about.
    writeFile(home.filePath("bin/xdg-mime"), "#!/bin/sh\necho org.example.Files.desktop\n");
    QFile(home.filePath("bin/xdg-mime")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Put in front of the old PATH so that this xdg-mime is found first.
    qputenv("PATH", home.filePath("bin").toUtf8() + ":" + oldPath);

    X11 x;
    const auto window = shownWindow({10, 10, 100, 100});
    x.setWindows("_NET_ACTIVE_WINDOW", {xcb_window_t(window->winId())});
    x.setClass(xcb_window_t(window->winId()), QByteArray("files\0org.example.Files\0", 24));
    // The active window's class matches the reported handler's name without ".desktop", so that
    // program counts as in front.
    EXPECT_TRUE(Utils::isFinderFrontMostAndOwnesMenuBar());
    x.setClass(xcb_window_t(window->winId()), QByteArray("other\0Other\0", 12));
    EXPECT_FALSE(Utils::isFinderFrontMostAndOwnesMenuBar());
    // Restores PATH for the tests that follow.
    qputenv("PATH", oldPath);
}

TEST_F(WindowsTest, HomeItemsKeptFromAListOfUrls)
{
    for (const char* name : {"a.png", ".hidden.png", "Library/prefs.plist", "LibraryOld/b.png", "locked.png"})
        writeFile(home.filePath(name));
    // Read-only, so it is dropped for a user who cannot write it.
    QFile(home.filePath("locked.png")).setPermissions(QFileDevice::ReadOwner);
    // A sibling folder whose path begins with the home path's text, yet lies outside home.
    writeFile(home.path() + "2/sibling.png");

    const QList<QUrl> urls{QUrl::fromLocalFile(home.filePath("a.png")),
                           QUrl::fromLocalFile(home.filePath(".hidden.png")),
                           QUrl::fromLocalFile(home.filePath("Library/prefs.plist")),
                           QUrl::fromLocalFile(home.filePath("LibraryOld/b.png")),
                           QUrl::fromLocalFile(home.filePath("locked.png")),
                           QUrl::fromLocalFile(home.filePath("missing.png")),
                           QUrl::fromLocalFile(home.path() + "2/sibling.png"),
                           QUrl("https://example.org/a.png")};
    // Kept: existing local files in home that are not hidden and not under Library; LibraryOld
    // shows that the folder name must match whole.
    QStringList kept{home.filePath("a.png"), home.filePath("LibraryOld/b.png")};
    if (geteuid() == 0)
        kept << home.filePath("locked.png");  // the superuser may write anything
    EXPECT_EQ(Utils::filterOutObjectsAndReturnPathsFromSBArray(urls), kept);
    EXPECT_TRUE(Utils::filterOutObjectsAndReturnPathsFromSBArray({}).isEmpty());
    // Removed by hand because it lies outside the fresh home.
    QDir(home.path() + "2").removeRecursively();
}
