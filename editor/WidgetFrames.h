#pragma once
// Widget frames in Tavrik's y-up coordinates, the layout pass that must run before any frame is
// read, and the fitting of windows and their bars to the room they get.

#include "Geometry.h"

#include <functional>

class QBoxLayout;
class QRect;
class QSize;
class QWidget;

// The widget's frame in its parent's coordinates (y up).
Rect frameInParent(const QWidget* widget);
void setFrameInParent(QWidget* widget, const Rect& frame);
// The widget's own rectangle: origin (0, 0), its size.
Rect boundsOf(const QWidget* widget);
// A rectangle given in `from`'s coordinates, expressed in `to`'s (both y up).
Rect convertRect(const Rect& rect, const QWidget* from, const QWidget* to);
// Lays out `root` and every widget below it now, parents first, also while hidden: a hidden
// window's children otherwise keep their old geometry until it is shown.
void layOutNow(QWidget* root);
// Lays a bar's groups side by side while they fit `width`, each under the one before when they
// do not. True when that changed the bar.
bool wrapBarToWidth(QBoxLayout* bar, int width);
// The largest size the window may take for its frame (title bar included) to fit `area`.
QSize roomForWindowInside(QWidget* window, const QRect& area);
// The window, its frame included, at most as large as `area` and moved to lie inside it: centred
// in it when `centre`, else moved only as far as needed.
void keepWindowInside(QWidget* window, const QRect& area, bool centre);
// Calls `framed` once the window manager has framed the shown window, whose frame may differ
// from the one it was placed with; a window still unframed after a few seconds is left as it is.
void whenFramed(QWidget* window, std::function<void()> framed);
