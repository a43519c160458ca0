#pragma once
// One bitmap representation of an image: 8-bit sRGB pixels with a straight alpha band, held in
// memory, plus the point size at which they are drawn.

#include "Geometry.h"

#include <vips/vips8>

class Bitmap {
public:
    Bitmap(vips::VImage pixels, Size pointSize);

    const vips::VImage& pixels() const { return pixels_; }
    int pixelsWide() const { return pixels_.width(); }
    int pixelsHigh() const { return pixels_.height(); }
    Size pixelSize() const { return {double(pixelsWide()), double(pixelsHigh())}; }
    Size size() const { return pointSize_; }
    void setSize(Size pointSize) { pointSize_ = pointSize; }

private:
    vips::VImage pixels_;
    Size pointSize_;
};
