#pragma once
// The arithmetic between a crop frame shown over a scaled-down image and the image's pixels,
// shared by every window that crops: how the shown image measures, the crop size in pixels a
// frame stands for, and the frame that stands for a crop size. No widgets.

#include "Geometry.h"
#include "Image.h"

#include <QString>
#include <memory>

namespace CropFrameGeometry {

struct Metrics {
    Size pixels;               // W × H
    float pixelsPerPoint = 0;  // r
    float displayScale = 0;    // s: view points per image point, never above 1
};

// The shown image's metrics in a view of `viewBounds`; false when there is no image or it cannot
// be measured (a side under one pixel or no point size), so nothing is computed from 0.
bool measure(const std::shared_ptr<Image>& image, const Rect& viewBounds, Metrics* metrics);

// "WxH" in pixels of the crop rectangle `cropFrame` (view points), never more than the image has.
QString cropSizeText(const Rect& cropFrame, const Metrics& metrics);

// The crop view's frame (the crop rectangle grown by `margin`) from `origin` for a crop of
// `pixelSize` image pixels.
Rect cropViewFrameForPixelSize(Point origin, Size pixelSize, const Metrics& metrics, double margin);

// The image view's frame inside `area` for an image of `pixelSize` shown at 72 dpi on a screen of
// `dpi`: its own size, centred, when it fits; else fitted to the area by its aspect ratio and
// centred across. The zero rectangle when a side comes to less than one point.
Rect imageViewFrameToFit(Size pixelSize, double dpi, const Rect& area);

} // namespace CropFrameGeometry
