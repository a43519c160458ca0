#include "MXButtonCell.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

void MXButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const
{
    drawBezelWithFrame(painter, frame);
    drawInteriorWithFrame(painter, frame, view);
}

void MXButtonCell::fillRounded(QPainter& painter, const QRectF& frame, const QColor& color) const
{
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius_, cornerRadius_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(frame, color);
    painter.restore();
}

void MXButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame) const
{
    fillRounded(painter, frame, background_);
}

void MXButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const
{
    drawTitle(painter, titleRectForBounds(frame), view);
    if (!view.isDown())
        return;
    fillRounded(painter, frame, highlightColor_);
    drawTitleText(painter, titleRectForBounds(frame), view);
}

QRectF MXButtonCell::drawTitle(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const
{
    if (!textColor_.isValid() || view.isDown())
        return {};
    return drawTitleText(painter, frame, view);
}

QRectF MXButtonCell::drawTitleText(QPainter& painter, const QRectF& rect, const QAbstractButton& view)
{
    const QPalette::ColorGroup group = view.isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.save();
    painter.setPen(view.palette().color(group, QPalette::ButtonText));
    QRectF drawn;
    painter.drawText(rect, Qt::AlignCenter, view.text(), &drawn);
    painter.restore();
    return drawn;
}

QRectF MXButtonCell::titleRectForBounds(const QRectF& bounds) const
{
    return {bounds.x() + padding_.left, bounds.y() + padding_.top, bounds.width() - padding_.left - padding_.right,
            bounds.height() - padding_.top - padding_.bottom};
}

QSizeF MXButtonCell::cellSize(const QAbstractButton& view)
{
    const QFontMetricsF metrics(view.font());
    return {metrics.horizontalAdvance(view.text()), metrics.height()};
}

QSizeF MXButtonCell::cellSizeForBounds(const QAbstractButton& view) const
{
    return cellSize(view) + QSizeF(padding_.left + padding_.right, padding_.top + padding_.bottom);
}
