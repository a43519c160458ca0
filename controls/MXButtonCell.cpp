/*
 * Draws a button in two passes, the bezel and then the interior, from the radius, colours and
 * padding the owner stores on it. The interior lays the image and title out inside the padded
 * rect, and drawImage answers the title's rect beside the image. While the button is down, a
 * rounded highlight covers the bezel and image, and the title is drawn once more above it. The
 * size functions measure the same layout with the widget's font, so the hint matches what is
 * painted.
 */
#include "MXButtonCell.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Between a button's image and its title, in points.
constexpr double imageTitleGap = 4;

} // namespace

void MXButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const
{
    drawBezelWithFrame(painter, frame);
    drawInteriorWithFrame(painter, frame, view);
}

void MXButtonCell::fillRounded(QPainter& painter, const QRectF& frame, const QColor& color) const
{
    // Save and restore keep the clip, render hint and composition mode from reaching the caller's
    // later drawing.
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(frame, cornerRadius_, cornerRadius_);
    painter.setRenderHint(QPainter::Antialiasing);
    // Filling the whole rectangle through a rounded clip gives the rounded fill.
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
    const QRectF title = drawImage(painter, titleRectForBounds(frame), view);
    drawTitle(painter, title, view);
    if (!view.isDown())
        return;
    // While down, drawTitle has drawn nothing, so the title appears only once, above the
    // highlight.
    fillRounded(painter, frame, highlightColor_);
    drawTitleText(painter, title, view);
}

QRectF MXButtonCell::drawImage(QPainter& painter, const QRectF& frame, const QAbstractButton& view)
{
    if (view.icon().isNull())
        return frame;
    const QSizeF image = view.iconSize();
    // Measured in the painter's font, the same font drawTitleText sets the title in.
    const double titleWidth = view.text().isEmpty() ? 0 : QFontMetricsF(painter.font()).horizontalAdvance(view.text());
    const double gap = view.text().isEmpty() ? 0 : imageTitleGap;
    // A pair wider than the frame starts at its left edge, as the title alone would be cut.
    const double left = std::max(frame.left(), frame.center().x() - (image.width() + gap + titleWidth) / 2);
    // Example: a frame from 0 to 100, a 16-wide image, gap 4 and a 40-wide title make a 60-wide
    // pair, so left is 50 − 30 = 20, the image spans 20 to 36 and the title starts at 40.
    const QRectF imageRect(QPointF(left, frame.center().y() - image.height() / 2), image);
    view.icon().paint(&painter, imageRect.toAlignedRect(), Qt::AlignCenter,
                      view.isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const double titleLeft = imageRect.right() + gap;
    // The title width never exceeds the measured text, and it drops to zero when the image already
    // reaches past the frame's right edge.
    return {titleLeft, frame.top(), std::clamp(frame.right() - titleLeft, 0.0, titleWidth), frame.height()};
}

QRectF MXButtonCell::drawTitle(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const
{
    if (!textColor_.isValid() || view.isDown())
        return {};
    return drawTitleText(painter, frame, view);
}

QRectF MXButtonCell::drawTitleText(QPainter& painter, const QRectF& rect, const QAbstractButton& view)
{
    // A disabled button takes the palette's disabled ButtonText, so the title greys with the
    // widget.
    const QPalette::ColorGroup group = view.isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.save();
    painter.setPen(view.palette().color(group, QPalette::ButtonText));
    QRectF drawn;
    // drawn receives the rect the text actually covered, which is what callers get back.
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
    const QSizeF title(metrics.horizontalAdvance(view.text()), metrics.height());
    if (view.icon().isNull())
        return title;
    const QSize image = view.iconSize();
    const double gap = view.text().isEmpty() ? 0 : imageTitleGap;
    // Example: a 16 by 16 icon and a title 40 wide and 15 tall give 60 by 16.
    return {image.width() + gap + title.width(), std::max(double(image.height()), title.height())};
}

QSizeF MXButtonCell::cellSizeForBounds(const QAbstractButton& view) const
{
    // With MXButton's default padding, 60 by 16 grows to 86 by 20.
    return cellSize(view) + QSizeF(padding_.left + padding_.right, padding_.top + padding_.bottom);
}
