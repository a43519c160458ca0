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

class AKPaintSnapshot {
public:
    // Nothing to render: a null image.
    AKPaintSnapshot() = default;
    AKPaintSnapshot(std::vector<AKPaintStep> steps, Size size) : steps_(std::move(steps)), size_(size) {}

    // The drawing with straight alpha and a point size equal to its pixel size (each side
    // truncated); null when a side is under one pixel. Its pixels are drawn only as they are
    // read, a strip of rows at a time on the reader's threads: a save streams them into the
    // photo without ever holding the whole drawing.
    std::shared_ptr<Image> render() const;

    // The steps on a fresh transparent buffer of `size`, premultiplied, first row on top.
    static QImage replay(const std::vector<AKPaintStep>& steps, Size size);

private:
    std::vector<AKPaintStep> steps_;
    Size size_;
};
