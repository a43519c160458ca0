#pragma once
// The edited image's own changes: quarter turns, the crop chain and the revert. Each answers a
// new image, or null when no image can come of it; the caller then keeps the image it has.
// Nothing here touches a widget or the settings, so every function may run on a worker thread.
//
// Results are lazy: their pixels are computed from the source image the first time they are
// used (shown, encoded) and kept from then on, so a turn or crop of a very large photo costs
// almost nothing until then.

#include "Geometry.h"
#include "Image.h"

#include <QString>
#include <memory>

namespace EditorTransforms {

// The matrix that turns an image of the given pixel size by a quarter (y up): clockwise maps
// (x, y) to (y, width − x), counter-clockwise to (height − y, x). The canvas's strokes turn the
// same way about its centre.
AffineTransform quarterTurn(Size pixelSize, bool clockwise);

// The image turned by a quarter: pixel and point sizes both exchange their sides. Null for no
// image, or one with a side under one pixel or one point.
std::shared_ptr<Image> rotateImg_by90degreesClockwise(const std::shared_ptr<Image>& img, bool clockwise);

// The crop chain shared by the editor, the batch crop and the one-by-one sheets. `rect` is in the
// image's points, origin at the bottom left; it becomes whole pixels (each value × pixels per
// point, halves rounded away from zero) of the picture: a rectangle reaching past an edge is moved
// back inside, and one larger than the picture is cut to it, so only the picture's own pixels
// come out. The result starts at the origin and measures lroundf of the rectangle's size in
// points, at most the image's. Null for no image, or when the rectangle holds no whole pixel or
// point.
std::shared_ptr<Image> cropImage_toRect(const std::shared_ptr<Image>& img, const Rect& rect);

// The crop frame shown over the image, given in the image view (`cropFrame`), in the image's
// points: `imageRectInView` is where the image is drawn in the view and `displayScale` how much
// it is scaled there.
Rect imageRectForCropFrame(const Rect& cropFrame, const Rect& imageRectInView, double displayScale);

// A fresh load of the source file, undoing every turn, crop and resize at once; null when the
// file is gone or holds no image.
std::shared_ptr<Image> revertedImage(const QString& sourcePath);

} // namespace EditorTransforms
