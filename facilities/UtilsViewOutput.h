#pragma once
// Small view helpers: where the floating drop hint goes, a view written out as PDF, and a
// busy indicator centred in a view.

#include "Geometry.h"

#include <QString>

class QProgressBar;
class QWidget;

namespace Utils {

// An 80 × 80 frame near the mouse point, above it when the pointer moves up, else below.
Rect getMeDropHereFrameFromDeltaX_y_mouseLoc(double deltaX, double deltaY, Point mouseLoc);
// The view drawn into a PDF file, fitted to the page width and continued on as many pages as
// its height needs. False when the file cannot be written.
bool saveAsPDF_andDestPAth(QWidget* view, const QString& destPath);
// The same on a printer the user picks in the print panel; false when the panel is cancelled.
bool printFileToPath_withView(const QString& path, QWidget* view);
// Puts the indicator into the view, centred at its own size, and starts it.
void showProgressIndic_inButton(QProgressBar* indicator, QWidget* button);
void showProgressIndic_inView(QProgressBar* indicator, QWidget* view);

} // namespace Utils
