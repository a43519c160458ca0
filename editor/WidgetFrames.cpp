/*
 * Converts between Qt's y-down widget geometry and y-up Rects by flipping against a reference
 * height: the parent's for frames, the widgets' own for conversions. It also forces layouts to
 * settle at once. It fits top-level windows to an area using the frame extents reported for them,
 * and polls until a shown window is framed.
 */
#include "WidgetFrames.h"

#include "QtGeometry.h"
#include "WindowFrame.h"

#include <QBoxLayout>
#include <QElapsedTimer>
#include <QLayout>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

Rect frameInParent(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    // A widget without a parent is flipped against its own height.
    return fromQtRect(QRectF(widget->geometry()), parent ? parent->height() : widget->height());
}

void setFrameInParent(QWidget* widget, const Rect& frame)
{
    const QWidget* parent = widget->parentWidget();
    const QRectF r = toQtRect(frame, parent ? parent->height() : frame.maxY());
    // Geometry is in whole pixels: each value is rounded to the nearest integer, so 10.5 becomes
    // 11.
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
    // Within one window the mapping goes through that window's coordinates; across windows it goes
    // through screen coordinates.
    if (window == to->window())
        return to->mapFrom(window, from->mapTo(window, p));
    return to->mapFromGlobal(from->mapToGlobal(p));
}

}  // namespace

Rect convertRect(const Rect& rect, const QWidget* from, const QWidget* to)
{
    // Only the origin is mapped and the size is kept. The rectangle is flipped with from's height
    // and flipped back with to's height.
    const QRectF r = toQtRect(rect, from->height());
    const QPointF topLeft = mapPoint(r.topLeft(), from, to);
    return fromQtRect(QRectF(topLeft, r.size()), to->height());
}

void layOutNow(QWidget* root)
{
    if (QLayout* layout = root->layout()) {
        // invalidate drops cached size hints, so activate recomputes even when nothing is marked
        // dirty.
        layout->invalidate();
        layout->activate();
    }
    // Child widgets that are windows of their own are skipped.
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            layOutNow(child);
}

bool wrapBarToWidth(QBoxLayout* bar, int width)
{
    const QMargins margins = bar->contentsMargins();
    // Worked: three groups of minimum widths 100, 120 and 80, spacing 6 and margins 4 + 4 need 8 +
    // 12 + 300 = 320. A width of 320 keeps them side by side; 319 stacks them.
    int needed = margins.left() + margins.right() + bar->spacing() * std::max(0, bar->count() - 1);
    for (int i = 0; i < bar->count(); ++i)
        needed += bar->itemAt(i)->minimumSize().width();
    const QBoxLayout::Direction direction = needed <= width ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (bar->direction() == direction)
        return false;
    bar->setDirection(direction);
    return true;
}

QSize roomForWindowInside(QWidget* window, const QRect& area)
{
    const QMargins frame = windowFrameExtents(window);
    return area.size().shrunkBy(frame);
}

void keepWindowInside(QWidget* window, const QRect& area, bool centre)
{
    const QSize room = roomForWindowInside(window, area);
    // chrome is what the frame adds around the window's own size.
    const QSize chrome = area.size() - room;
    const QSize size(std::min(window->width(), room.width()), std::min(window->height(), room.height()));
    if (size != window->size())
        window->resize(size);
    const QSize outer = size + chrome;
    // When not centring, start from the frame's current top-left, so only an overshoot is
    // corrected.
    QPoint origin = centre ? area.center() - QPoint(outer.width() / 2, outer.height() / 2) : window->frameGeometry().topLeft();
    // QRect::right() is left + width − 1, hence the + 1. The max keeps the frame's left edge
    // inside when the frame is still wider than the area.
    origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    window->move(origin);
}

void whenFramed(QWidget* window, std::function<void()> framed)
{
    // Polled: no event tells of the frame. Without a window manager, or one that draws no frame,
    // the wait ends after a few seconds with nothing to fit.
    auto* poll = new QTimer(window);
    // Held by a shared pointer so the timer's lambda can own the clock.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, waited, framed = std::move(framed)] {
        const bool isNowFramed = isFramed(window);
        if (!isNowFramed && !waited->hasExpired(3000))
            return;
        // Stopping the timer and scheduling its deletion end the polling on the first framed check
        // or after 3000 ms, so framed runs at most once. The timer is the window's child and goes
        // with it.
        poll->deleteLater();
        poll->stop();
        if (isNowFramed)
            framed();
    });
    // Checks every 20 ms.
    poll->start(20);
}
