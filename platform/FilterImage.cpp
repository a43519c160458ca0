/*
 * Implements lazy image operations as chains of libvips operations, with each result keeping its
 * placement on a bottom-up plane in extent_ while pixels_ holds top-down rows, so every step turns
 * a plane y into a row as extent_.maxY() minus that y. Opaque images carry three bands and
 * translucent ones four premultiplied bands; premultipliedRgba() gives four bands whenever
 * transparency or compositing needs them. A clamped image keeps its pixels and finite extent_ but
 * reports an endless extent; cropping makes it finite again, and only a finite image composes or
 * renders. Every operation on a null image gives a null image, and any library failure inside
 * guarded() gives one too.
 */
#include "FilterImage.h"

#include "ImagingFailure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The library's own limit on a side, and a cap that keeps one rendering within a few GiB.
constexpr double kLargestSide = 10'000'000;
// 2^29 pixels at four 8-bit bands come to 2 GiB for one rendering.
constexpr double kLargestRenderPixels = double(1 << 29);

// False for any infinite or NaN field, such as a clamped extent or a transform that overflowed.
bool isFinite(const Rect& r)
{
    return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Whole translations keep pixels on the grid, so the exact path in transformed() can use them.
bool isWhole(double v) { return std::isfinite(v) && v == std::round(v); }
bool isUnitOrZero(double v) { return v == 0 || v == 1 || v == -1; }

// Bounding box of both rectangles, the canvas that composedOver() draws on.
Rect unionOf(const Rect& a, const Rect& b)
{
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// Source pixels [start, start + length) nearest to the wanted range [from, to) of a clamped image,
// and where they land in it. The library extends only an image that overlaps its canvas, so a
// range wholly outside takes the nearest edge row or column and places it at its own edge.
struct Span {
    int start;
    int length;
    int offset;
};

// The lower bound on the offset keeps at least one source pixel inside the target, and the upper
// bound keeps it from running past the end; for example from -3, to 2 over 10 pixels gives start
// 0, length 2, offset 3, and from 12, to 15 gives start 9, length 1, offset 0, the last column
// copied across the whole span.
Span nearestSpan(double from, double to, int sourceLength)
{
    const double start = std::clamp(from, 0.0, sourceLength - 1.0);
    const double end = std::clamp(to, start + 1, double(sourceLength));
    const double offset = std::clamp(start - from, -(end - start - 1), to - from - 1);
    return {int(start), int(end - start), int(offset)};
}

// Quarter turns and flips, given as the matrix acting on the library's top-down pixel coordinates.
vips::VImage turnedExactly(const vips::VImage& in, double m11, double m12, double m21, double m22)
{
    // Translation plays no part here; the caller places the result through its extent.
    if (m11 == 1 && m22 == 1)
        return in;
    if (m11 == -1 && m22 == 1)
        return in.flip(VIPS_DIRECTION_HORIZONTAL);
    if (m11 == 1 && m22 == -1)
        return in.flip(VIPS_DIRECTION_VERTICAL);
    if (m11 == -1 && m22 == -1)
        return in.rot(VIPS_ANGLE_D180);
    if (m12 == -1 && m21 == 1)
        return in.rot(VIPS_ANGLE_D90);
    if (m12 == 1 && m21 == -1)
        return in.rot(VIPS_ANGLE_D270);
    // Rotating by a quarter and then mirroring the columns gives the transposition.
    if (m12 == 1 && m21 == 1)
        return in.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL);
    return in.rot(VIPS_ANGLE_D270).flip(VIPS_DIRECTION_HORIZONTAL);
}

// Every operation answers a null image instead of letting a library error out.
template <typename Operation>
FilterImage guarded(Operation operation)
{
    // The fallback value is a default-constructed, null image.
    return guardImaging("Filtering image", FilterImage(), operation);
}

} // namespace

// The only constructor that makes a non-null image.
FilterImage::FilterImage(vips::VImage pixels, Rect extent, bool opaque, bool clamped)
    : pixels_(std::move(pixels)), extent_(extent), opaque_(opaque), clamped_(clamped), null_(false)
{
}

FilterImage FilterImage::fromBitmap(const Bitmap& bitmap)
{
    return guarded([&] {
        // Full alpha leaves premultiplied colour unchanged, so opaque bitmaps take their straight
        // pixels.
        return bitmap.isOpaque() ? opaqueFrom(bitmap.pixels(), bitmap) : translucentFrom(bitmap.premultipliedPixels(), bitmap);
    });
}

FilterImage FilterImage::fromBitmapForOnePass(const Bitmap& bitmap)
{
    return guarded([&] {
        return bitmap.isOpaque() ? opaqueFrom(bitmap.pixelsForOnePass(), bitmap)
                                 : translucentFrom(bitmap.premultipliedPixelsForOnePass(), bitmap);
    });
}

FilterImage FilterImage::opaqueFrom(const vips::VImage& straight, const Bitmap& bitmap)
{
    // A fourth band on an opaque bitmap carries nothing, so only the first three bands are kept.
    const vips::VImage colour =
        straight.bands() == 3 ? straight : straight.extract_band(0, vips::VImage::option()->set("n", 3));
    return FilterImage(colour, Rect(0, 0, bitmap.pixelsWide(), bitmap.pixelsHigh()), true, false);
}

FilterImage FilterImage::translucentFrom(const vips::VImage& premultiplied, const Bitmap& bitmap)
{
    return FilterImage(premultiplied, Rect(0, 0, bitmap.pixelsWide(), bitmap.pixelsHigh()), false, false);
}

Rect FilterImage::extent() const
{
    if (null_)
        return {};
    // extent_ stays finite underneath, and transformed() and cropped() still use it.
    if (clamped_) {
        const double endless = std::numeric_limits<double>::infinity();
        return {-endless, -endless, endless, endless};
    }
    return extent_;
}

vips::VImage FilterImage::premultipliedRgba() const
{
    // Opaque pixels are their own premultiplied form.
    return opaque_ ? pixels_.bandjoin_const({255}) : pixels_;
}

FilterImage FilterImage::transformed(const AffineTransform& t) const
{
    if (null_)
        return {};
    return guarded([&] {
        // On top-down rows the transform's matrix reads [[a, -c], [-b, d]].
        const double m11 = t.a, m12 = -t.c, m21 = -t.b, m22 = t.d;
        // Each entry must be 0 or ±1 and the determinant ±1.
        const bool signedPermutation = isUnitOrZero(t.a) && isUnitOrZero(t.b) && isUnitOrZero(t.c) && isUnitOrZero(t.d)
                                       && std::abs(t.a * t.d - t.b * t.c) == 1;
        if (signedPermutation && isWhole(t.tx) && isWhole(t.ty))
            return FilterImage(turnedExactly(pixels_, m11, m12, m21, m22), t.apply(extent_), opaque_, clamped_);

        // The output covers whole pixels; a result that is infinite, NaN or wider than the
        // library's limit gives a null image.
        const Rect box = t.apply(extent_).integral();
        if (!isFinite(box) || box.width() > kLargestSide || box.height() > kLargestSide)
            return FilterImage();
        // The image's top-left corner, (minX, maxY) on the plane, lands at these offsets within
        // the box, with y counted down from the box's top; for example a translation by 0.5 of (0,
        // 0, 4, 4) gives box (0, 0, 5, 4), offsetX 0.5 and offsetY 0.
        const double top = extent_.maxY();
        const double offsetX = t.a * extent_.minX() + t.c * top + t.tx - box.minX();
        const double offsetY = box.maxY() - t.b * extent_.minX() - t.d * top - t.ty;
        // Pixel centres sit half a pixel inside their corners.
        auto options = vips::VImage::option()
                           ->set("oarea", std::vector<int>{0, 0, int(box.width()), int(box.height())})
                           ->set("idx", 0.5)
                           ->set("idy", 0.5)
                           ->set("odx", offsetX - 0.5)
                           ->set("ody", offsetY - 0.5)
                           ->set("interpolate", vips::VInterpolate::new_from_name("bilinear"))
                           ->set("extend", clamped_ ? VIPS_EXTEND_COPY : VIPS_EXTEND_BLACK)
                           ->set("premultiplied", true);
        // Copying edges never adds transparency, so a clamped image keeps its own bands; otherwise
        // the black border needs an alpha band to show as transparent.
        const vips::VImage source = clamped_ ? pixels_ : premultipliedRgba();
        // Outside the source, an unclamped result is transparent, so only a clamped one can stay
        // opaque.
        return FilterImage(source.affine({m11, m12, m21, m22}, options), box, opaque_ && clamped_, clamped_);
    });
}

FilterImage FilterImage::clamped() const
{
    if (null_)
        return {};
    // Only the flag changes; pixels and extent stay shared.
    return FilterImage(pixels_, extent_, opaque_, true);
}

FilterImage FilterImage::cropped(const Rect& rect) const
{
    if (null_ || !isFinite(rect))
        return {};
    // A clamped image can be cropped anywhere, but an unclamped one only within its own extent.
    Rect target = rect.integral();
    if (!clamped_)
        target = target.intersected(extent_);
    if (target.isEmpty() || target.width() > kLargestSide || target.height() > kLargestSide)
        return {};
    // Same pixels and extent, with the clamped flag dropped; nothing is cut out.
    if (target == extent_)
        return FilterImage(pixels_, extent_, opaque_, false);
    return guarded([&] {
        // Offsets of the target's top-left corner from the image's top-left pixel.
        const double left = target.minX() - extent_.minX();
        const double top = extent_.maxY() - target.maxY();
        if (!clamped_)
            return FilterImage(pixels_.extract_area(int(left), int(top), int(target.width()), int(target.height())),
                               target, opaque_, false);
        // The target may reach past the pixels on any side; only the nearest source span is cut
        // out, and embed copies its edges into the rest.
        const Span columns = nearestSpan(left, left + target.width(), pixels_.width());
        const Span rows = nearestSpan(top, top + target.height(), pixels_.height());
        const vips::VImage extended =
            pixels_.extract_area(columns.start, rows.start, columns.length, rows.length)
                .embed(columns.offset, rows.offset, int(target.width()), int(target.height()),
                       vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
        return FilterImage(extended, target, opaque_, false);
    });
}

FilterImage FilterImage::lanczosScaled(double horizontalScale, double verticalScale) const
{
    // The negated comparisons also reject NaN scales.
    if (null_ || !(horizontalScale > 0) || !(verticalScale > 0) || !std::isfinite(horizontalScale)
        || !std::isfinite(verticalScale))
        return {};
    return guarded([&] {
        const vips::VImage scaled = pixels_.resize(horizontalScale, vips::VImage::option()
                                                                         ->set("vscale", verticalScale)
                                                                         ->set("kernel", VIPS_KERNEL_LANCZOS3));
        // The origin scales and rounds to a whole pixel, so 3 at scale 0.5 becomes 2; the size
        // comes from the library's output.
        const Rect extent(std::round(extent_.minX() * horizontalScale), std::round(extent_.minY() * verticalScale),
                          scaled.width(), scaled.height());
        return FilterImage(scaled, extent, opaque_, clamped_);
    });
}

FilterImage FilterImage::composedOver(const FilterImage& background) const
{
    // Endless images have no finite canvas to compose on.
    if (null_ || background.null_ || clamped_ || background.clamped_)
        return {};
    return guarded([&] {
        const Rect canvas = unionOf(extent_, background.extent_);
        // Each image is embedded at its place on the canvas; the gaps get zero in every band,
        // which is transparent when premultiplied.
        const auto placed = [&canvas](const FilterImage& image) {
            const vips::VImage rgba = image.premultipliedRgba();
            if (image.extent_ == canvas)
                return rgba;
            return rgba.embed(int(image.extent_.minX() - canvas.minX()), int(canvas.maxY() - image.extent_.maxY()),
                              int(canvas.width()), int(canvas.height()));
        };
        const vips::VImage front = placed(*this);
        const vips::VImage back = placed(background);
        // Premultiplied source-over: front + back × (1 − front alpha).
        const vips::VImage showingThrough = front.extract_band(3).linear(-1.0 / 255.0, 1.0);
        const vips::VImage composed = front + back * showingThrough;
        // Only a background that is opaque and fills the whole canvas leaves no transparent gap,
        // and then the alpha band can be dropped.
        const bool opaque = background.opaque_ && background.extent_ == canvas;
        if (opaque)
            return FilterImage(composed.extract_band(0, vips::VImage::option()->set("n", 3)), canvas, true, false);
        return FilterImage(composed, canvas, false, false);
    });
}

std::shared_ptr<Bitmap> FilterImage::render(Size pointSize) const
{
    // Refuses null or endless images and extents that are not finite, smaller than one pixel or
    // above the pixel cap.
    if (null_ || clamped_ || !isFinite(extent_) || extent_.width() < 1 || extent_.height() < 1
        || extent_.width() * extent_.height() > kLargestRenderPixels)
        return nullptr;
    return guardImaging("Rendering image", std::shared_ptr<Bitmap>(), [&] {
        vips::VImage rgba = premultipliedRgba();
        // Resampling and compositing may leave other formats; values are rounded before the cast
        // to 8 bits.
        if (rgba.format() != VIPS_FORMAT_UCHAR)
            rgba = rgba.rint().cast(VIPS_FORMAT_UCHAR);
        // copy_memory() runs the whole pipeline here, the one place where pixels are computed.
        rgba = rgba.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)).copy_memory();
        return Bitmap::fromPremultiplied(rgba, pointSize, opaque_);
    });
}
