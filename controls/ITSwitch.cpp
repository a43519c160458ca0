/*
 * Draws the switch from a Look: look() works out the target from the state, and presentedLook()
 * blends from_ into to_ by the animation's 0-to-1 value. Every state change goes through
 * reloadLayer, which starts from what is on screen now, so a change in mid-animation carries on
 * from where the knob is. Construction and resizing snap to the target through reloadLayerSize.
 * Mouse, keyboard and accessibility changes all pass through userSetOn, the one place the action
 * runs.
 */
#include "ITSwitch.h"

#include "QtGeometry.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

namespace {

// Length of every look change, in milliseconds.
constexpr int kAnimationMs = 400;
// The knob widens while held.
constexpr double kKnobWidthRatioPressed = 1.38;
// The knob's width is the inner width over this ratio: a 50-wide switch gives 48 / 1.818 ≈ 26.4 at
// rest and 48 / 1.38 ≈ 34.8 while pressed.
constexpr double kKnobWidthRatioAtRest = 1.8180339336395264;

const QColor kOffBorder = QColor::fromRgbF(0, 0, 0, 0.2f);

// A settle that overshoots a little, as if the knob had weight.
QEasingCurve overshootingCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.25, 1.5}, {0.5, 1.0}, {1.0, 1.0});
    return curve;
}

// The standard ease, for the knob following a drag.
QEasingCurve standardCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.25, 0.1}, {0.25, 1.0}, {1.0, 1.0});
    return curve;
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Each channel is clamped to 0..1 because the overshooting curve takes t past 1.
    auto channel = [t](float x, float y) { return static_cast<float>(std::clamp(mix(x, y, t), 0.0, 1.0)); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()), channel(a.alphaF(), b.alphaF()));
}

// A soft shadow of a rounded shape: stacked outlines from `blur` inside the edge to `blur`
// outside it, so the shadow is at half strength on the edge and fades to nothing `blur` away,
// as a blurred copy of the shape would.
void drawShadow(QPainter& p, const QRectF& shape, double cornerRadius, double opacity, double blur)
{
    constexpr int kSteps = 4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity / kSteps)));
    for (int k = 0; k < kSteps; ++k) {
        // With kSteps 4 and blur 1 the spreads are -0.75, -0.25, 0.25 and 0.75. Each layer adds
        // opacity / 4, so the inside gets all four and the edge two, which is half strength.
        const double spread = blur * (2.0 * k + 1 - kSteps) / kSteps;
        const QRectF r = shape.adjusted(-spread, -spread, spread, spread);
        // A negative spread shrinks the corner radius, which must not go below zero.
        const double radius = std::max(0.0, cornerRadius + spread);
        p.drawRoundedRect(r, radius, radius);
    }
}

} // namespace

ITSwitch::ITSwitch(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this))
{
    AccessibleToggle::installAccessibility();
    setFocusPolicy(Qt::TabFocus);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kAnimationMs);
    // The animation's value is only read in paintEvent, so each tick just asks for a repaint.
    connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // from_ and to_ start equal, so the first paint shows the state with no animation.
    reloadLayerSize();
}

void ITSwitch::setOn_animated(bool on, bool animated)
{
    on_ = on;
    reloadLayer(animated);
}

QColor ITSwitch::tintColor() const
{
    return tintColor_.value_or(QColor::fromRgbF(0.27f, 0.86f, 0.36f, 1.0f));
}

void ITSwitch::setTintColor(const QColor& color)
{
    if (color.isValid())
        tintColor_ = color;
    else
        tintColor_.reset();
    reloadLayer();
}

Rect ITSwitch::rectForKnob() const
{
    const double w = width();
    const double knobWidth = (w - 2) / (active_ ? kKnobWidthRatioPressed : kKnobWidthRatioAtRest);
    // The on knob lies against the right edge: for width 50 at rest, x = 50 - 26.4 - 1 = 22.6.
    const double x = showsOn() ? w - knobWidth - 1 : 1;
    return {x, 1, knobWidth, knobHeightForSize({w, static_cast<double>(height())})};
}

ITSwitch::Look ITSwitch::look() const
{
    Look l;
    l.trackBorder = showsOn() ? tintColor() : kOffBorder;
    l.trackFill = showsOn() ? tintColor() : QColor(Qt::transparent);
    l.opacity = isEnabled() ? 1.0 : 0.5;
    l.knob = rectForKnob();
    return l;
}

ITSwitch::Look ITSwitch::presentedLook() const
{
    // Stopped or never started, the switch simply shows its target.
    if (animation_->state() != QAbstractAnimation::Running)
        return to_;
    const double t = animation_->currentValue().toDouble();
    Look l;
    l.trackBorder = mix(from_.trackBorder, to_.trackBorder, t);
    l.trackFill = mix(from_.trackFill, to_.trackFill, t);
    l.opacity = std::clamp(mix(from_.opacity, to_.opacity, t), 0.0, 1.0);
    l.knob = Rect(mix(from_.knob.minX(), to_.knob.minX(), t), mix(from_.knob.minY(), to_.knob.minY(), t),
                  mix(from_.knob.width(), to_.knob.width(), t), mix(from_.knob.height(), to_.knob.height(), t));
    return l;
}

void ITSwitch::reloadLayer(bool animated)
{
    // Read before the stop below: once stopped, presentedLook returns the old target, and an
    // interrupted animation would jump instead of continuing.
    from_ = presentedLook();
    to_ = look();
    animation_->stop();
    if (animated) {
        // A knob following a drag eases in plainly; other changes overshoot.
        animation_->setEasingCurve(dragged_ ? standardCurve() : overshootingCurve());
        animation_->start();
    }
    update();
}

void ITSwitch::reloadLayerSize()
{
    animation_->stop();
    to_ = look();
    from_ = to_;
    update();
}

void ITSwitch::_invokeTargetAction()
{
    if (action_)
        action_(this);
}

void ITSwitch::userSetOn(bool on)
{
    // Taken before setOn, which updates on_.
    const bool changed = on != on_;
    setOn(on);
    if (changed)
        _invokeTargetAction();
}

void ITSwitch::moveLeft()
{
    // Left only turns the switch off; on an off switch it does nothing, and Right likewise.
    if (isEnabled() && on_)
        userSetOn(false);
}

void ITSwitch::moveRight()
{
    if (isEnabled() && !on_)
        userSetOn(true);
}

void ITSwitch::accessibleSetOn(bool on)
{
    if (isEnabled())
        userSetOn(on);
}

void ITSwitch::accessiblePress()
{
    toggleByUser();
}

void ITSwitch::toggleByUser()
{
    if (isEnabled())
        userSetOn(!on_);
}

void ITSwitch::paintEvent(QPaintEvent*)
{
    const Look l = presentedLook();
    QPainter p(this);
    if (l.opacity >= 1.0) {
        paintLook(p, l);
    } else {
        // The opacity belongs to the switch as a whole: the knob must not turn grey by letting
        // its own shadow show through.
        QPixmap group(size() * devicePixelRatio());
        group.setDevicePixelRatio(devicePixelRatio());
        group.fill(Qt::transparent);
        QPainter groupPainter(&group);
        paintLook(groupPainter, l);
        groupPainter.end();
        p.setOpacity(l.opacity);
        p.drawPixmap(0, 0, group);
    }
    // Drawn after the group at full opacity, so the focus ring stays visible on a disabled switch.
    if (hasFocus()) {
        const double h = height();
        p.setOpacity(1.0);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), h / 2 - 1, h / 2 - 1);
    }
}

void ITSwitch::paintLook(QPainter& p, const Look& l) const
{
    const double h = height();
    p.setRenderHint(QPainter::Antialiasing);

    // The border lies inside the bounds, half a point in from the edge.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(l.trackBorder, 1.0));
    p.setBrush(l.trackFill);
    p.drawRoundedRect(track, h / 2 - 0.5, h / 2 - 0.5);

    // The knob rect is kept y up (see Look), so the switch's height is used to turn it into Qt's
    // rect.
    const QRectF knob = toQtRect(l.knob, h);
    const double knobRadius = knob.height() / 2;
    drawShadow(p, knob.translated(0, 2), knobRadius, 0.3, 1.0);  // falls below the knob
    drawShadow(p, knob, knobRadius, 0.35, 1.0);                  // a fine rim all round
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(knob, knobRadius, knobRadius);
}

void ITSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return QWidget::mousePressEvent(event);
    // A held switch shows the wider knob, animated in by the reloadLayer below.
    active_ = true;
    reloadLayer();
}

void ITSwitch::mouseMoveEvent(QMouseEvent* event)
{
    if (!active_)
        return QWidget::mouseMoveEvent(event);
    dragged_ = true;
    // The half the pointer is over decides: on a 50-wide switch x of 25 or more means on.
    draggingTowardsOn_ = event->position().x() >= width() * 0.5;
    reloadLayer();
}

void ITSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !active_)
        return QWidget::mouseReleaseEvent(event);
    active_ = false;
    QPointer<ITSwitch> self(this);
    // dragged_ is still set here, so setOn's animation uses the drag curve and a plain click
    // toggles.
    userSetOn(dragged_ ? draggingTowardsOn_ : !on_);
    if (!self)  // the action may close the window the switch lives in
        return;
    dragged_ = false;
    draggingTowardsOn_ = false;
    // Now that dragged_ and active_ are cleared, the knob narrows back to its rest width.
    reloadLayer();
}

void ITSwitch::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        toggleByUser();
        break;
    case Qt::Key_Left:
        moveLeft();
        break;
    case Qt::Key_Right:
        moveRight();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ITSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reloadLayerSize();
}

void ITSwitch::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // A press cut short by disabling would otherwise leave the knob widened for good: the
    // release never arrives.
    if (!isEnabled())
        active_ = dragged_ = draggingTowardsOn_ = false;
    // Enabling or disabling animates the opacity between 1 and 0.5.
    reloadLayer();
}
