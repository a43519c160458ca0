/*
 * Paints either a bar or a twelve-spoke wheel from the stored range and value, repainting after
 * every setter. One timer, run by startAnimation and stopAnimation, advances a shared phase every
 * 50 ms. The wheel uses the phase to move its brightest spoke, and the indeterminate bar uses it
 * to slide a stripe; a determinate bar ignores it.
 */
#include "ProgressIndicator.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr int frameMilliseconds = 50;
constexpr int spokes = 12;

} // namespace

ProgressIndicator::ProgressIndicator(QWidget* parent) : QWidget(parent)
{
    animation_.setInterval(frameMilliseconds);
    connect(&animation_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % spokes;
        update();
    });
}

void ProgressIndicator::setStyle(Style style)
{
    style_ = style;
    update();
}

void ProgressIndicator::setIndeterminate(bool indeterminate)
{
    indeterminate_ = indeterminate;
    update();
}

void ProgressIndicator::setMinValue(double minimum)
{
    minimum_ = minimum;
    update();
}

void ProgressIndicator::setMaxValue(double maximum)
{
    maximum_ = maximum;
    update();
}

void ProgressIndicator::setDoubleValue(double value)
{
    // The upper bound max(minimum, maximum) keeps clamp's low ≤ high rule when the maximum is
    // below the minimum; the value is then pinned to the minimum.
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    update();
}

void ProgressIndicator::startAnimation()
{
    animation_.start();
}

void ProgressIndicator::stopAnimation()
{
    animation_.stop();
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    if (style_ == Style::Spinning) {
        const double radius = std::min(width(), height()) / 2.0;
        painter.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < spokes; ++i) {
            QColor spoke = ink;
            // Alpha runs from 0.15 to 1.0: at phase 0, spoke 11 is fully opaque and spoke 0 is
            // faintest. At phase 1, spoke 0 is brightest, so the bright spoke moves one step
            // clockwise per tick.
            spoke.setAlphaF(float(0.15 + 0.85 * ((i + spokes - phase_) % spokes) / double(spokes - 1)));
            painter.setPen(QPen(spoke, std::max(1.5, radius / 5), Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
            painter.rotate(360.0 / spokes);
        }
        return;
    }
    // The track is a 6-pixel band centred vertically, inset half a pixel at each side.
    const QRectF track = QRectF(rect()).adjusted(0.5, height() / 2.0 - 3, -0.5, -(height() / 2.0 - 3));
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, 3, 3);
    painter.fillPath(trackShape, palette().color(QPalette::Mid));
    const QColor fill = palette().color(QPalette::Highlight);
    QRectF done = track;
    if (indeterminate_) {
        const double stripe = track.width() / 3;
        // A stripe one third of the track wide slides from the left edge (phase 0) to the right
        // edge (phase 11), then jumps back.
        done.setLeft(track.left() + (track.width() - stripe) * phase_ / (spokes - 1));
        done.setWidth(stripe);
    } else {
        const double span = maximum_ - minimum_;
        // Example: a range of 0 to 100, a value of 25 and a 200-wide track fill 50. An empty or
        // inverted range fills nothing.
        done.setWidth(span > 0 ? track.width() * (value_ - minimum_) / span : 0);
    }
    QPainterPath doneShape;
    doneShape.addRoundedRect(done, 3, 3);
    painter.fillPath(doneShape, fill);
}
