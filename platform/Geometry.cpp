/*
 * Rectangle intersection and whole-pixel widening, and the composition and bounding box of affine
 * transforms.
 */
#include "Geometry.h"

#include <algorithm>

Rect Rect::intersected(const Rect& o) const
{
    const double x0 = std::max(minX(), o.minX());
    const double y0 = std::max(minY(), o.minY());
    const double x1 = std::min(maxX(), o.maxX());
    const double y1 = std::min(maxY(), o.maxY());
    // Rectangles that are disjoint or only touch give an empty rectangle at the origin.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::integral() const
{
    // Floor the low edges and ceil the high ones: (0.5, 1.2, 2, 1) becomes (0, 1, 3, 2).
    const double x0 = std::floor(minX());
    const double y0 = std::floor(minY());
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

AffineTransform AffineTransform::then(const AffineTransform& n) const
{
    // Each point goes through this transform's matrix first, then through next's.
    return {a * n.a + b * n.c,          a * n.b + b * n.d,
            c * n.a + d * n.c,          c * n.b + d * n.d,
            tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // Under rotation or shear any corner can be extreme, so all four are mapped.
    const Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                             apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
