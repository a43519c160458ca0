#include "CropDot.h"

#include "CropView.h"
#include "QtGeometry.h"

#include <QPainter>
#include <QRadialGradient>

CropDot CropDot::cropDotWithPosition_moveXstep_moveYstep_changeWidthStep_changeHeightStep(
    Point position, float moveXStep, float moveYStep, float changeWidthStep, float changeHeightStep)
{
    return {position, moveXStep, moveYStep, changeWidthStep, changeHeightStep};
}

Point CropDot::convertToView(const CropView* view) const
{
    const Rect bounds = view->bounds();
    return {position.x * (bounds.width() - 2 * CropView::margin) + CropView::margin,
            position.y * (bounds.height() - 2 * CropView::margin) + CropView::margin};
}

Rect CropDot::frameWithOldFrame_deltaX_deltaY(const Rect& oldFrame, float dx, float dy) const
{
    // The products stay in single precision before they meet the frame's doubles, so a drag
    // lands on the same frame however often it is replayed.
    return {oldFrame.minX() + float(moveXStep * dx), oldFrame.minY() + float(moveYStep * dy),
            oldFrame.width() + float(changeWidthStep * dx), oldFrame.height() + float(changeHeightStep * dy)};
}

void CropDot::drawInView(const CropView* view, QPainter& painter) const
{
    constexpr double radius = 5;
    const QPointF centre = toQtPoint(convertToView(view), view->bounds().height());
    const QRectF oval(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.339f, 0.766f, 1.0f));
    painter.drawEllipse(oval);

    // A soft inner shadow: clear in the middle, darkening over the last 3 points of the rim.
    QRadialGradient shadow(centre + QPointF(0.1, -0.1), radius);
    shadow.setColorAt(0, Qt::transparent);
    shadow.setColorAt((radius - 3) / radius, Qt::transparent);
    shadow.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.setBrush(shadow);
    painter.drawEllipse(oval);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0.115f, 0.568f, 0.829f), 0.5));
    painter.drawEllipse(oval);
    painter.restore();
}
