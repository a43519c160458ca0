#pragma once
// A drawing's steps made ready to replay at one size in pixels: each with its brush sprite made
// once, its brush values at that size and the pixels it can reach. Any rectangle of the drawing
// can then be painted on its own, on any thread, and gets what a replay of the whole drawing
// gives it there. Never changed once made.

#include "AKPaintStep.h"
#include "BrushStamper.h"
#include "Geometry.h"

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

class StrokeReplay {
public:
    // How much larger a step's sprites are drawn at `size` than when painted: the square root
    // of the canvas's area relative to the area it was painted at.
    static float replayScale(const AKPaintStep& step, Size size);

    // The steps from `first` on, for a drawing of `size` (each side truncated to whole pixels).
    StrokeReplay(const std::vector<AKPaintStep>& steps, Size size, size_t first = 0);

    // Lays the steps in order over the pixels of `area` of the drawing: 8-bit premultiplied
    // RGBA at `pixels`, rows `bytesPerLine` apart, first row on top. A step that reaches no
    // pixel of the area costs next to nothing.
    void paint(uchar* pixels, qsizetype bytesPerLine, QRect area) const;

    // The part of `area` that any step may draw on; empty where none does.
    QRect reachIn(QRect area) const;
    // Lays the drawing over the opaque 8-bit RGB pixels of `area` at `rgb`, rows `bytesPerLine`
    // apart: premultiplied source-over, each channel rounded to the nearest level.
    void drawOverOpaque(uchar* rgb, qsizetype bytesPerLine, QRect area) const;

    QSize size() const { return size_; }

private:
    struct Step {
        std::shared_ptr<const BrushStamper::PreparedBrush> brush;
        ColorRGBA color;
        bool eraser = false;
        float pointSize = 0;
        float pixelStep = 0;
        float imprintsPerSprite = 1;
        Point start, end;
        // The drawing's pixels its sprites may touch.
        QRect reach;
    };

    QSize size_;
    std::vector<Step> steps_;
};
