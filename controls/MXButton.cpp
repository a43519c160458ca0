#include "MXButton.h"

#include <QPainter>
#include <QPainterPath>

MXButton::MXButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    highlightColor_ = palette().color(QPalette::Highlight);
    backgroundColor_ = palette().color(QPalette::Button);
    textColor_ = palette().color(QPalette::ButtonText);
    setCursor(Qt::PointingHandCursor);
}

void MXButton::setHighlightColor(const QColor& color)
{
    highlightColor_ = color;
    update();
}

void MXButton::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    update();
}

void MXButton::setTextColor(const QColor& color)
{
    textColor_ = color;
    update();
}

void MXButton::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    update();
}

void MXButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius_, cornerRadius_);
    painter.fillPath(shape, isDown() ? highlightColor_ : backgroundColor_);
    painter.setPen(isEnabled() ? textColor_ : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
