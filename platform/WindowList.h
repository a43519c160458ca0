#pragma once
// The desktop's top-level windows as the X11 window manager lists them. Without an X server,
// or under a window manager that keeps no list, every answer is empty.

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

struct ListedWindow {
    QRect bounds;        // in root-window coordinates: origin at the top left of the screen
    QString ownerName;   // the window's class, which names its program
    qint64 ownerPid = 0; // 0 when the window does not tell
};

namespace WindowList {

// Managed windows front to back; `onScreenOnly` keeps the mapped ones and drops desktop backgrounds.
QList<ListedWindow> windows(bool onScreenOnly);
// The window that has the focus.
std::optional<ListedWindow> activeWindow();

} // namespace WindowList
