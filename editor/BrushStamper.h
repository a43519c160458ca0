#pragma once
// Draws brush strokes on the CPU into an 8-bit premultiplied RGBA buffer (first row on top).
// A stroke segment is a row of sprites: each is the brush image scaled to the point size,
// multiplied by the brush colour (its alpha premultiplied), and laid over the buffer with
// premultiplied source-over, or with the erase blend that removes what lies beneath in
// proportion to the brush's alpha.

#include "ColorRGBA.h"
#include "Geometry.h"

#include <QImage>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class BrushStamper {
public:
    // No input may make one segment allocate without bound.
    static constexpr int maxSpritesPerSegment = 1 << 18;

    // How many sprites a segment of `length` pixels gets at `pixelStep` spacing: at least one,
    // none for a segment of positive length when the step is not a positive number.
    static int spriteCount(double length, float pixelStep);
    // Sprite centres from a towards b, evenly spaced; b itself is left to the next segment.
    static std::vector<Point> spriteCentres(Point a, Point b, float pixelStep);

    // A brush image made ready to stamp: premultiplied, its wholly covering texels found. Never
    // changed once made, so stampers on many threads may share one.
    struct PreparedBrush;
    // Null for a null image.
    static std::shared_ptr<const PreparedBrush> prepareBrush(const QImage& brush);

    // A fresh transparent buffer of the size, each side truncated to whole pixels.
    explicit BrushStamper(Size size);
    // Goes on drawing over a buffer this class made before, or over a view of its pixels.
    explicit BrushStamper(QImage buffer);
    // Draws into `window`, a view of the pixels of a larger canvas of `canvasSize` pixels from
    // `origin` on: each pixel gets what a stamper on the whole canvas would give it, so stampers
    // on separate windows of one canvas may draw at the same time.
    BrushStamper(QImage window, QPoint origin, QSize canvasSize);

    // Premultiplied RGBA; a null brush draws nothing.
    void setBrush(const QImage& brush) { setBrush(prepareBrush(brush)); }
    void setBrush(std::shared_ptr<const PreparedBrush> brush) { brush_ = std::move(brush); }
    void setColor(ColorRGBA color) { color_ = color; }
    void setEraser(bool eraser) { eraser_ = eraser; }
    // Sprite diameter in pixels; sprites are never smaller than one pixel.
    void setPointSize(float pointSize) { pointSize_ = pointSize; }
    // The spacing of the imprints that make the stroke's look.
    void setPixelStep(float pixelStep) { pixelStep_ = pixelStep; }
    // How many imprints one sprite stands for (at least one): a sprite covers as that many laid
    // on one another would, and the first and last imprint of a segment keep their places. A
    // rendering larger than the canvas draws its sprites this much further apart and looks as
    // the dense row of imprints would, at a fraction of the cost.
    void setImprintsPerSprite(float imprints) { imprintsPerSprite_ = std::max(imprints, 1.0f); }

    // A segment between two points in the canvas's normalised coordinates (-0.5..0.5, y down).
    void drawLine(Point from, Point to);
    // One sprite centred on a point in canvas pixels (y down), standing for one imprint.
    void stamp(Point centre);
    const QImage& buffer() const { return buffer_; }

private:
    Point toPixels(Point normalised) const;

    struct Span;
    // The columns first to end - 1 of `columns` that fall on wholly covering texels in both
    // brush rows: there every pixel gets the same bytes, with no texel to test.
    template <typename Taps>
    static std::pair<int, int> coveredRun(const Taps& columns, Span upper, Span lower);

    QImage buffer_;
    // Where the buffer's first pixel lies on the canvas, and the canvas's size.
    QPoint origin_;
    QSize canvas_;
    std::shared_ptr<const PreparedBrush> brush_;
    ColorRGBA color_;
    bool eraser_ = false;
    float pointSize_ = 1;
    float pixelStep_ = 1;
    float imprintsPerSprite_ = 1;
    // Imprints the sprite being stamped stands for.
    float density_ = 1;
};

// Texels first to last of a brush row that are wholly covering, when those are all of its wholly
// covering texels; an empty span (first > last) otherwise.
struct BrushStamper::Span {
    int first = 0, last = -1;
};

struct BrushStamper::PreparedBrush {
    QImage image;
    std::vector<Span> coveredTexels;
};
