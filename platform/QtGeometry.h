#pragma once
// The one place where Tavrik's y-up frames meet Qt's top-left widget coordinates.

#include "Geometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// A frame inside a parent of the given height, flipped between the two conventions.
QRectF toQtRect(const Rect& r, double parentHeight);
Rect fromQtRect(const QRectF& r, double parentHeight);
QPointF toQtPoint(Point p, double parentHeight);
Point fromQtPoint(const QPointF& p, double parentHeight);
inline Size fromQtSize(const QSizeF& s) { return {s.width(), s.height()}; }
