#include "WidgetFrames.h"

#include "QtGeometry.h"

#include <QLayout>
#include <QWidget>
#include <cmath>

Rect frameInParent(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return fromQtRect(QRectF(widget->geometry()), parent ? parent->height() : widget->height());
}

void setFrameInParent(QWidget* widget, const Rect& frame)
{
    const QWidget* parent = widget->parentWidget();
    const QRectF r = toQtRect(frame, parent ? parent->height() : frame.maxY());
    widget->setGeometry(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())),
                        int(std::lround(r.height())));
}

Rect boundsOf(const QWidget* widget)
{
    return {0, 0, double(widget->width()), double(widget->height())};
}

namespace {

QPointF mapPoint(const QPointF& p, const QWidget* from, const QWidget* to)
{
    const QWidget* window = from->window();
    if (window == to->window())
        return to->mapFrom(window, from->mapTo(window, p));
    return to->mapFromGlobal(from->mapToGlobal(p));
}

}  // namespace

Rect convertRect(const Rect& rect, const QWidget* from, const QWidget* to)
{
    const QRectF r = toQtRect(rect, from->height());
    const QPointF topLeft = mapPoint(r.topLeft(), from, to);
    return fromQtRect(QRectF(topLeft, r.size()), to->height());
}

void layOutNow(QWidget* root)
{
    if (QLayout* layout = root->layout()) {
        layout->invalidate();
        layout->activate();
    }
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            layOutNow(child);
}
