/*
 * Shows the brush colour as a rounded swatch on a tool button, and on a click opens the colour
 * dialog with an alpha channel. A chosen colour is stored and repainted through setColor, then
 * announced with colorChosen; a cancelled dialog changes nothing.
 */
#include "ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

QColor toQColor(ColorRGBA c)
{
    return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

}  // namespace

ColorWell::ColorWell(QWidget* parent) : QToolButton(parent)
{
    setToolTip(tr("Brush colour"));
    connect(this, &QToolButton::clicked, this, &ColorWell::choose);
}

void ColorWell::setColor(ColorRGBA color)
{
    color_ = color;
    update();
}

void ColorWell::choose()
{
    const QColor chosen = QColorDialog::getColor(toQColor(color_), this, tr("Brush colour"),
                                                 QColorDialog::ShowAlphaChannel);
    // A cancelled dialog gives an invalid colour, so the well keeps its colour and emits nothing.
    if (!chosen.isValid())
        return;
    // Converted to RGB first, so the F components read red, green and blue whatever spec the
    // dialog returned.
    const QColor rgb = chosen.toRgb();
    setColor({float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF())});
    Q_EMIT colorChosen();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the button's frame is drawn empty, with the swatch painted over
    // it.
    option.text.clear();
    option.icon = {};
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(toQColor(color_));
    // The half-pixel inset puts the 1-pixel pen on pixel centres, so the antialiased outline stays
    // sharp.
    painter.drawRoundedRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}
