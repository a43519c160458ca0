#pragma once
// Other programs and their windows, the pointer, and a few desktop checks.

#include "Geometry.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace Utils {

struct RunningApplication {
    QString bundleIdentifier;  // the program's desktop entry, else its window class
    QString name;              // the window class
    qint64 pid = 0;
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// Whether the program in front is the desktop's file manager.
bool isFinderFrontMostAndOwnesMenuBar();
// The pointer in screen coordinates, origin at the bottom left of the main screen.
Point getMouseClickLocationPoint();
bool isWindowVisibl(const QWidget* window);
// Programs that show windows of their own.
QList<RunningApplication> runningAppsWithRegularActPolicy();
// Programs that live only in the menu bar or tray: the desktop does not tell them apart, so none.
QList<RunningApplication> runningAppsWithAccessoryPolicy();
QString bundleIdentifierForApplicationName(const QString& name);
// The front-most on-screen window of the program in front, in window-list coordinates (origin
// top left); the null rectangle when there is none.
QRect getWindowBoundsofFrontMostApp();
// The program of the front-most on-screen window under the point (window-list coordinates);
// empty when none. The window argument changes nothing.
QString bundleIdOfTheAppWhereTheCursorIs_wind(const QPoint& point, const QWidget* window = nullptr);
void postShouldNotCloseWindowYetNotif(bool closeYet);
// The local files among the URLs that are visible, readable and writable items of the home
// folder outside its Library folder, in order.
QStringList filterOutObjectsAndReturnPathsFromSBArray(const QList<QUrl>& urls);
// The desktop has no accessibility permission to ask for: logs that the program is not trusted.
void accessibilityCheck();

} // namespace Utils
