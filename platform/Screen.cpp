/*
 * Derives resolution and scale from Qt's device pixel ratio: resolution is 72 times the ratio, so
 * 144 dots per inch at ratio 2.
 */
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Screen {

namespace {

constexpr double pointsPerInch = 72.0;

} // namespace

double resolutionForWindow(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen ? pointsPerInch * screen->devicePixelRatio() : 0.0;
}

double mainScreenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace Screen
