#pragma once
// The drawing as it was at one moment, to be rendered at a size in pixels later and on any
// thread: the steps are copied, so the canvas may go on changing meanwhile. The canvas replays
// its picture on screen with the same stamping.

#include "AKPaintStep.h"
#include "Geometry.h"

#include <QImage>
#include <memory>
#include <vector>

class Image;
class StrokeReplay;

class AKPaintSnapshot {
public:
    // Nothing to render: a null image.
    AKPaintSnapshot() = default;
    AKPaintSnapshot(std::vector<AKPaintStep> steps, Size size) : steps_(std::move(steps)), size_(size) {}

    // The size in pixels it is drawn at: each side truncated. Nothing is drawn when a side is
    // under one pixel.
    Size pixelSize() const;
    bool isEmpty() const { return !(size_.width >= 1) || !(size_.height >= 1); }

    // The drawing with straight alpha and a point size equal to its pixel size; null when it is
    // empty. Its pixels are drawn only as they are read, a strip of rows at a time on the
    // reader's threads: nothing holds the whole drawing.
    std::shared_ptr<Image> render() const;
    // The steps made ready to draw at the pixel size, any rectangle at a time.
    std::shared_ptr<const StrokeReplay> readied() const;

    // The steps on a fresh transparent buffer of `size`, premultiplied, first row on top.
    static QImage replay(const std::vector<AKPaintStep>& steps, Size size);

private:
    std::vector<AKPaintStep> steps_;
    Size size_;
};
