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
#include <climits>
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

    // A fresh transparent buffer of the size, each side truncated to whole pixels.
    explicit BrushStamper(Size size);
    // Goes on drawing over a buffer this class made before, or over a view of its pixels.
    explicit BrushStamper(QImage buffer);

    // Premultiplied RGBA; a null brush draws nothing.
    void setBrush(const QImage& brush);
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
    // One sprite centred on a point in buffer pixels (y down), standing for one imprint.
    void stamp(Point centre);
    // Draws only into rows first to end - 1: stampers on separate bands of one buffer may draw
    // at the same time. The whole buffer until set.
    void setRows(int first, int end) { firstRow_ = first, endRow_ = end; }

    const QImage& buffer() const { return buffer_; }

private:
    Point toPixels(Point normalised) const;

    // Texels first to last of a brush row that are wholly covering, when those are all of its
    // wholly covering texels; an empty span (first > last) otherwise.
    struct Span {
        int first = 0, last = -1;
    };
    // The columns first to end - 1 of `columns` that fall on wholly covering texels in both
    // brush rows: there every pixel gets the same bytes, with no texel to test.
    template <typename Taps>
    static std::pair<int, int> coveredRun(const Taps& columns, Span upper, Span lower);

    QImage buffer_;
    QImage brush_;
    std::vector<Span> coveredTexels_;
    ColorRGBA color_;
    bool eraser_ = false;
    float pointSize_ = 1;
    float pixelStep_ = 1;
    float imprintsPerSprite_ = 1;
    int firstRow_ = 0;
    int endRow_ = INT_MAX;
    // Imprints the sprite being stamped stands for.
    float density_ = 1;
};
