#pragma once
// The frame the window manager draws around a top-level window (title bar and borders), in the
// toolkit's units, so that a window can be sized and placed with its frame inside an area.

#include <QMargins>

class QWidget;

// Measured on the window once the window manager has framed it. Before that, the window manager
// is asked for the frame it will draw (_NET_REQUEST_FRAME_EXTENTS) and given a moment to answer;
// without an answer, the frame last measured on one of Tavrik's windows stands in, or none.
QMargins windowFrameExtents(QWidget* window);
// The window is shown and the window manager has put its frame around it.
bool isFramed(const QWidget* window);
