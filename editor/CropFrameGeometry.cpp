/*
 * Measures a shown image and converts between crop-frame points and image pixels. measure fills
 * Metrics, which the two conversions use in opposite directions: view points divided by s and
 * multiplied by r give pixels, and pixels multiplied by s and divided by r give view points.
 * imageViewFrameToFit works alone, placing the image view in its area.
 */
#include "CropFrameGeometry.h"

#include "ImageView.h"
#include "UtilsImageInfo.h"

#include <algorithm>
#include <cmath>

namespace CropFrameGeometry {

bool measure(const std::shared_ptr<Image>& image, const Rect& viewBounds, Metrics* metrics)
{
    if (!image)
        return false;
    const Size pixels = Utils::pixelSizeForImg(image);
    const Size points = image->size();
    const float scale = displayScaleForSize(points, viewBounds);
    // The negated tests also reject NaN sizes and scales.
    if (pixels.width < 1 || pixels.height < 1 || !(points.width > 0) || !(scale > 0))
        return false;
    *metrics = {pixels, float(pixels.width / points.width), scale};
    return true;
}

QString cropSizeText(const Rect& cropFrame, const Metrics& m)
{
    // A whole-image frame can reach a little past the image, which at a small display scale is
    // several pixels: never report more than the image has.
    const float s = m.displayScale;
    const float r = m.pixelsPerPoint;
    // For example, a frame 250 points wide at s 0.25 and r 2 is 1000 image points, which is 2000
    // pixels, then capped at the image's width.
    const long width = std::min(std::lroundf((float(cropFrame.width()) / s) * r), long(m.pixels.width));
    const long height = std::min(std::lroundf((float(cropFrame.height()) / s) * r), long(m.pixels.height));
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

Rect cropViewFrameForPixelSize(Point origin, Size pixelSize, const Metrics& m, double margin)
{
    const double w = pixelSize.width * m.displayScale / m.pixelsPerPoint;
    const double h = pixelSize.height * m.displayScale / m.pixelsPerPoint;
    // The rectangle starts at origin plus margin and is then grown by margin on each side, so the
    // frame begins at origin and is 2 × margin larger.
    return Rect{origin.x + margin, origin.y + margin, w, h}.insetBy(-margin, -margin);
}

Rect imageViewFrameToFit(Size pixelSize, double dpi, const Rect& area)
{
    // Also rejects zero and NaN.
    if (!(dpi > 0))
        return {};
    // 72 points per inch: 144 pixels at 144 dpi come to 72 points.
    const double w = pixelSize.width * 72 / dpi;
    const double h = pixelSize.height * 72 / dpi;
    if (!(w >= 1) || !(h >= 1))
        return {};
    const float bx = float(area.minX());
    const float by = float(area.minY());
    const float bw = float(area.width());
    const float bh = float(area.height());
    if (w <= bw && h <= bh)
        return {std::roundf(bx + (bw - float(w)) / 2), std::roundf(by + (bh - float(h)) / 2), w, h};
    const float aspect = float(w) / float(h);
    // An image no wider than the area in proportion takes the full height. For example, a 400×200
    // image in a 300×300 area has aspect 2, above 1, so it gets the width 300 and the height 150,
    // 75 down.
    if (aspect <= bw / bh) {
        const float fittedWidth = std::roundf(aspect * bh);
        return {std::roundf(bx + (bw - fittedWidth) / 2), std::roundf(by), fittedWidth, bh};
    }
    const float fittedHeight = std::roundf(bw / aspect);
    return {std::roundf(bx), std::roundf(by + (bh - fittedHeight) / 2), bw, fittedHeight};
}

} // namespace CropFrameGeometry
