/*
 * Answers questions about other programs from the desktop's window list. Each window's owner is
 * mapped to a desktop-entry identifier or, failing that, its window class. That identifier is what
 * the front-program check, the running-program list and the point lookup compare. The pointer
 * position is flipped to a bottom-left origin using the main screen's height, while window bounds
 * stay in the list's top-left coordinates.
 */
#include "UtilsWindows.h"

#include "DesktopEntries.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "UtilsFolders.h"
#include "UtilsNames.h"
#include "WindowList.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Utils {

namespace {

// A window whose owner has no desktop entry is known by its window class, so two such programs
// with one class share an identifier.
QString identifierForWindow(const ListedWindow& window)
{
    const QString identifier = bundleIdentifierForApplicationName(window.ownerName);
    return identifier.isEmpty() ? window.ownerName : identifier;
}

} // namespace

bool isFinderFrontMostAndOwnesMenuBar()
{
    // The program in front owns the top bar too: there is no separate menu-bar owner here.
    const auto active = WindowList::activeWindow();
    const QString fileManager = DesktopEntries::fileManagerIdentifier();
    // The comparison ignores case; with no known file-manager identifier the answer is false
    // whatever is in front.
    return active && !fileManager.isEmpty() && identifierForWindow(*active).compare(fileManager, Qt::CaseInsensitive) == 0;
}

Point getMouseClickLocationPoint()
{
    const QPoint cursor = QCursor::pos();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->geometry().height() : 0;
    // Example: the pointer at (100, 200) on a 1080-pixel-high main screen gives (100, 880);
    // without a screen the height is 0 and y comes out negative.
    return {double(cursor.x()), double(height - cursor.y())};
}

bool isWindowVisibl(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized() && window->windowHandle() &&
           window->windowHandle()->isExposed();
}

QList<RunningApplication> runningAppsWithRegularActPolicy()
{
    QList<RunningApplication> applications;
    for (const ListedWindow& window : WindowList::windows(false)) {
        // Duplicates are judged on all three fields, so one process with several windows is listed
        // once, while two processes of one program are listed separately.
        const RunningApplication application{identifierForWindow(window), window.ownerName, window.ownerPid};
        if (!window.ownerName.isEmpty() && !applications.contains(application))
            applications.append(application);
    }
    return applications;
}

QList<RunningApplication> runningAppsWithAccessoryPolicy()
{
    logLine("running applications without windows are not known on this desktop");
    return {};
}

QString bundleIdentifierForApplicationName(const QString& name)
{
    return DesktopEntries::identifierForName(name);
}

QRect getWindowBoundsofFrontMostApp()
{
    const auto active = WindowList::activeWindow();
    if (!active)
        return {};
    const QString front = identifierForWindow(*active);
    // The first listed window with the front program's identifier wins, so the answer follows the
    // list's order.
    for (const ListedWindow& window : WindowList::windows(true))
        if (identifierForWindow(window) == front)
            return window.bounds;
    return {};
}

QString bundleIdOfTheAppWhereTheCursorIs_wind(const QPoint& point, const QWidget*)
{
    // QRect::contains counts the edges, so a point on a window's border belongs to it.
    for (const ListedWindow& window : WindowList::windows(true))
        if (window.bounds.contains(point))
            return identifierForWindow(window);
    return {};
}

void postShouldNotCloseWindowYetNotif(bool closeYet)
{
    NotificationCenter::defaultCenter().post(shouldNotCloseYetNotification, nullptr, {{closeYetInfoKey, closeYet}});
}

QStringList filterOutObjectsAndReturnPathsFromSBArray(const QList<QUrl>& urls)
{
    const QString home = checkAndReturnHomeFolderPath();
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Whole components: "/home/ann2" is not inside "/home/ann".
        const bool inHome = path.startsWith(home + "/");
        if (inHome && !checkIfFileIsFromLibraryFolder(path) && !isFileOrFolderInVisible(path) &&
            isFileOrFolderReadable(path) && isFileOrFolderWritable(path))
            paths << path;
    }
    return paths;
}

void accessibilityCheck()
{
    logLine("Application is trusted? %s", "NO");
    logLine("no accessibility permission exists on this desktop to ask for");
}

} // namespace Utils
