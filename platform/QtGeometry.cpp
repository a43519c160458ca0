/*
 * Flips y between the two conventions by measuring it down from the parent's height.
 */
#include "QtGeometry.h"

QRectF toQtRect(const Rect& r, double parentHeight)
{
    // Parent 100 high, rect from y 10 to 30: Qt y is 70.
    return {r.minX(), parentHeight - r.maxY(), r.width(), r.height()};
}

Rect fromQtRect(const QRectF& r, double parentHeight)
{
    return {r.x(), parentHeight - r.y() - r.height(), r.width(), r.height()};
}

QPointF toQtPoint(Point p, double parentHeight)
{
    return {p.x, parentHeight - p.y};
}

Point fromQtPoint(const QPointF& p, double parentHeight)
{
    return {p.x(), parentHeight - p.y()};
}
