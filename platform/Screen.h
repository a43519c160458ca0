#pragma once
// Screen resolution and scale. Tavrik counts 72 points to the inch, so a screen's resolution is 72
// dots per inch times its device pixel ratio: at scale 1 one point is one pixel.

class QWidget;

namespace Screen {

// Dots per inch of the screen the window is on; 0 when there is no window or it is on no screen.
double resolutionForWindow(const QWidget* window);

// Device pixels per point of the primary screen; 1 when there is no screen at all.
double mainScreenScale();

} // namespace Screen
