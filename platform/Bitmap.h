#pragma once
// One bitmap representation of an image: 8-bit sRGB pixels with a straight alpha band, held in
// memory, plus the point size at which they are drawn.

#include "Geometry.h"

#include <memory>
#include <vips/vips8>

class Bitmap {
public:
    Bitmap(vips::VImage pixels, Size pointSize);

    // A rendering's output: 8-bit RGBA with premultiplied alpha, kept as it is; pixels() then
    // answers the straight-alpha view of it.
    static std::shared_ptr<Bitmap> fromPremultiplied(vips::VImage premultipliedRgba, Size pointSize, bool opaque);

    const vips::VImage& pixels() const { return pixels_; }
    // Premultiplied RGBA: the rendering itself when there is one, else computed from pixels().
    vips::VImage premultipliedPixels() const;
    int pixelsWide() const { return pixels_.width(); }
    int pixelsHigh() const { return pixels_.height(); }
    Size pixelSize() const { return {double(pixelsWide()), double(pixelsHigh())}; }
    Size size() const { return pointSize_; }
    void setSize(Size pointSize) { pointSize_ = pointSize; }

    // Known to have every alpha value at 255, so pixel work may leave the alpha band out.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

private:
    vips::VImage pixels_;
    vips::VImage premultiplied_;
    Size pointSize_;
    bool opaque_ = false;
};
