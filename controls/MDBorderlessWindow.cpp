/*
 * A frameless, slightly translucent top-level window that hands every left-button drag to the
 * window system. A press within kResizeMargin of an edge starts a system resize on the edges found
 * there, and a press anywhere else starts a system move. Mouse tracking lets hovering, with no
 * button held, switch the cursor to the matching resize shape.
 */
#include "MDBorderlessWindow.h"

#include <QMouseEvent>
#include <QWindow>

namespace {
// How close to an edge a press resizes rather than moves.
constexpr double kResizeMargin = 4;
} // namespace

MDBorderlessWindow::MDBorderlessWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowOpacity(0.98);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMouseTracking(true);  // for the resize cursor at the edges
}

// Edges combine. In a 400×300 window, (2, 2) gives LeftEdge and TopEdge together, which is the
// top-left corner, and (200, 298) gives BottomEdge alone.
Qt::Edges MDBorderlessWindow::edgesAt(const QPointF& position) const
{
    Qt::Edges edges;
    if (position.x() < kResizeMargin)
        edges |= Qt::LeftEdge;
    if (position.x() >= width() - kResizeMargin)
        edges |= Qt::RightEdge;
    if (position.y() < kResizeMargin)
        edges |= Qt::TopEdge;
    if (position.y() >= height() - kResizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

void MDBorderlessWindow::mousePressEvent(QMouseEvent* event)
{
    QWindow* handle = windowHandle();
    // Other buttons, or a widget with no native window yet, get the default handling.
    if (event->button() != Qt::LeftButton || !handle)
        return QWidget::mousePressEvent(event);
    const Qt::Edges edges = edgesAt(event->position());
    if (edges)
        handle->startSystemResize(edges);
    else
        handle->startSystemMove();
}

void MDBorderlessWindow::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::Edges edges = edgesAt(event->position());
    // The top-left and bottom-right corners take the falling diagonal, the other two corners the
    // rising one, and single edges take a horizontal or vertical arrow.
    if ((edges & (Qt::LeftEdge | Qt::TopEdge)) == (Qt::LeftEdge | Qt::TopEdge)
        || (edges & (Qt::RightEdge | Qt::BottomEdge)) == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge) && edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}
