#pragma once
// An image as a window draws it: premultiplied RGBA in a QImage, scaled down when it is bigger
// than any screen shows.

#include "Image.h"

#include <QImage>

// The image scaled proportionally so that its longer side is at most `largestSide` pixels (never
// enlarged), premultiplied RGBA. Null, with the reason logged, when its pixels cannot be read.
QImage screenPictureOf(const Image& image, int largestSide);
