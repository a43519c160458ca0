/*
 * Sets the button's defaults and forwards each look setting to its MXButtonCell, then asks for a
 * repaint. Size hints and painting both come from the cell, so padding changes also go through
 * updateGeometry. Painting sets the title font on the painter first, because the cell sets titles
 * in whatever font the painter holds, then adds a focus ring on top.
 */
#include "MXButton.h"

#include <QPainter>
#include <cmath>

MXButton::MXButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setCornerRadius(4.0);
    setBackgroundColor(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.3f));
    setHighlightColor(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.3f));
    setTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.9f));
    setHighlightTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.5f));
    // EdgeInsets takes top, left, bottom, right, so this is 2 above and below the title and 13 at
    // each side.
    setPadding({2, 13, 2, 13});
    QFont systemFont = font();
    systemFont.setPixelSize(13);
    setFont(systemFont);
}

// Delegating to the plain constructor applies every default first, so these two colours override
// the default highlight and highlighted text.
MXButton::MXButton(const QColor& highlightColor, QWidget* parent) : MXButton(parent)
{
    setHighlightColor(highlightColor);
    setHighlightTextColor(highlightColor);
}

void MXButton::setCornerRadius(double radius)
{
    cell_.setCornerRadius(radius);
    update();
}

void MXButton::setBackgroundColor(const QColor& color)
{
    cell_.setBackground(color);
    QPalette colours = palette();
    colours.setColor(QPalette::Button, color);
    setPalette(colours);
    update();
}

void MXButton::setHighlightColor(const QColor& color)
{
    cell_.setHighlightColor(color);
    update();
}

void MXButton::setTextColor(const QColor& color)
{
    cell_.setTextColor(color);
    update();
}

void MXButton::setHighlightTextColor(const QColor& color)
{
    cell_.setHighlightTextColor(color);
    update();
}

void MXButton::setPadding(EdgeInsets padding)
{
    cell_.setPadding(padding);
    // Padding changes the size hint, so layouts must be told as well as the widget repainted.
    updateGeometry();
    update();
}

void MXButton::setSubpixelAntialiasing(bool on)
{
    subpixelAntialiasing_ = on;
    update();
}

QFont MXButton::titleFont() const
{
    QFont titleFont = font();
    // Smoothing off drops the coloured fringes only: a title drawn without any antialiasing is jagged.
    if (!subpixelAntialiasing_)
        titleFont.setStyleStrategy(QFont::NoSubpixelAntialias);
    return titleFont;
}

QSize MXButton::sizeHint() const
{
    const QSizeF size = cell_.cellSizeForBounds(*this);
    // Rounding up keeps the hint from cutting the cell: a cell of 80.2 by 17.1 asks for 81 by 18.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void MXButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(titleFont());
    cell_.drawWithFrame(painter, QRectF(rect()), *this);
    // The cell draws no focus of its own: without a ring, Tab would reach the button unseen.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        const double radius = cornerRadius();
        // Inset by one pixel so the 2-pixel pen, centred on the path, stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
}
