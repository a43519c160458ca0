#pragma once
// Widget frames in Tavrik's y-up coordinates, and the layout pass that must run before any
// frame is read.

#include "Geometry.h"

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
