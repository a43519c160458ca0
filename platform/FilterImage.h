#pragma once
// A lazy image in pixel units placed on the plane (origin bottom-left, y up) by its extent, which
// may start anywhere. Operations only describe the pixels; nothing is computed until render().

#include "Bitmap.h"
#include "Geometry.h"

#include <memory>
#include <vips/vips8>

class FilterImage {
public:
    FilterImage() = default;  // null: no image

    // The bitmap's pixels, one unit per pixel, extent (0, 0, pixelsWide, pixelsHigh).
    static FilterImage fromBitmap(const Bitmap& bitmap);
    // The same for an image that will be rendered exactly once: pixels of a loaded file that
    // are not decoded yet stream from the file's bytes through the whole pipeline.
    static FilterImage fromBitmapForOnePass(const Bitmap& bitmap);

    bool isNull() const { return null_; }
    // Without end in every direction once clamped; empty when null.
    Rect extent() const;

    // Quarter turns, flips and whole-pixel translations move pixels exactly; other transforms
    // resample bilinearly and leave transparency around the turned extent.
    FilterImage transformed(const AffineTransform& transform) const;
    // The edge pixels extend without end, so later scaling or cropping never brings in
    // transparency from outside.
    FilterImage clamped() const;
    // The part of the image inside the rectangle, widened to whole pixels. Null when nothing is left.
    FilterImage cropped(const Rect& rect) const;
    // Lanczos resampling with separate horizontal and vertical scales; the edges are extended,
    // never faded.
    FilterImage lanczosScaled(double horizontalScale, double verticalScale) const;
    // This image drawn over the background (source-over); the extent covers both.
    FilterImage composedOver(const FilterImage& background) const;

    // The whole extent drawn into one 8-bit premultiplied RGBA bitmap with the given point size.
    // Null for a null, empty, endless or too large extent, or when memory runs out.
    std::shared_ptr<Bitmap> render(Size pointSize) const;

private:
    FilterImage(vips::VImage pixels, Rect extent, bool opaque, bool clamped);
    // Opaque pixels with or without their alpha band.
    static FilterImage opaqueFrom(const vips::VImage& straight, const Bitmap& bitmap);
    static FilterImage translucentFrom(const vips::VImage& premultiplied, const Bitmap& bitmap);
    // Four premultiplied bands, whatever the pixels hold.
    vips::VImage premultipliedRgba() const;

    // Rows top-down as the library keeps them: three bands when opaque, else four premultiplied.
    vips::VImage pixels_;
    Rect extent_;
    bool opaque_ = false;
    bool clamped_ = false;
    bool null_ = true;
};
