/*
 * A slide show that reparents its slides into a content view and shows one at a time. Every change
 * of slide, whether from the timer, a swipe or a dot click, goes through displaySlideAtIndex. That
 * method moves the dot highlight, animates the old slide out and the new one in according to the
 * transition style, and emits displayedSlideChanged. finishAnimation settles all positions before
 * a new animation starts or the view resizes. The timer advances the show, optionally wrapping
 * after the last slide, and user navigation restarts its countdown.
 */
#include "MIHSliderView.h"

#include "Log.h"
#include "MIHSliderDotsControl.h"
#include "ViewTag.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace {

// A horizontal swipe must travel further than this to change the slide.
constexpr double swipeThreshold = 50.0;

} // namespace

MIHSliderView::MIHSliderView(QWidget* parent) : QWidget(parent)
{
    _prepareView();
    // Automatic transitions run from construction.
    setScheduledTransition(true);
}

MIHSliderView::~MIHSliderView() = default;

void MIHSliderView::_prepareView()
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    contentView_ = new QWidget(this);
    contentView_->setGeometry(rect());
    dotsControl_ = new MIHSliderDotsControl(this);
    dotsControl_->setSliderView(this);
    dotsControl_->setNormalDotImage(QImage(QStringLiteral(":/icons/SliderDotNormal.png")));
    dotsControl_->setHighlightedDotImage(QImage(QStringLiteral(":/icons/SliderDotHighlighted.png")));
    dotsControl_->raise();
}

void MIHSliderView::addSlide(QWidget* view)
{
    // Added slides stay hidden until displaySlideAtIndex shows them.
    view->hide();
    view->setParent(contentView_);
    slides_.append(view);
    // The first slide is shown at once, without animation, because nothing is displayed yet.
    if (slides_.size() == 1)
        displaySlideAtIndex(0);
    dotsControl_->setDotsCount(unsigned(slides_.size()));
}

void MIHSliderView::removeSlide(QWidget* view)
{
    slides_.removeAll(view);
    // Removing the last of three slides while index 2 is shown resets the index to 0.
    if (indexOfDisplayedSlide_ >= slides_.size())
        indexOfDisplayedSlide_ = 0;
    dotsControl_->setDotsCount(unsigned(slides_.size()));
}

void MIHSliderView::displaySlideAtIndex(qsizetype index)
{
    // Callers outside the view may pass any number; a wrong one must not reach the list.
    if (index < 0 || index >= slides_.size())
        return;
    // The highlight is set even when the slide is already the displayed one.
    dotsControl_->setIndexOfHighlightedDot(unsigned(index));
    QWidget* slide = slides_.at(index);
    // Asking for the displayed slide again starts no animation and emits no signal.
    if (slide == displayedSlide_)
        return;
    slide->setGeometry(contentView_->rect());
    if (displayedSlide_) {
        _prepareTransitionToIndex(index);
        animateReplacement(displayedSlide_, slide);
    } else {
        slide->show();
    }
    // This is updated only after animateReplacement. Its opening finishAnimation must still see
    // the old slide as displayed, and the animation's own finishAnimation must see the new one so
    // it hides the old.
    displayedSlide_ = slide;
    indexOfDisplayedSlide_ = index;
    Q_EMIT displayedSlideChanged(index);
}

void MIHSliderView::_prepareTransitionToIndex(qsizetype)
{
    // Holding Shift slows the transition to 1500 ms, but only when transitionAnimationDuration_ is
    // nonzero; otherwise it takes 300 ms. The index is not used.
    const bool slowMotion = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    transition_.style = transitionStyle_;
    transition_.durationMs = slowMotion && transitionAnimationDuration_ != 0 ? 1500 : 300;
}

void MIHSliderView::animateReplacement(QWidget* from, QWidget* to)
{
    finishAnimation();
    leavingSlide_ = from;
    const int w = contentView_->width();
    const int h = contentView_->height();
    QPoint toStart(0, 0);
    QPoint fromEnd(0, 0);
    bool fades = false;
    // MoveInFromTop slides the new slide down over a still old one. The push styles move both
    // slides, the old one leaving on the far side.
    switch (transition_.style) {
    case MoveInFromTop: toStart = {0, -h}; break;
    case PushFromLeft: toStart = {-w, 0}; fromEnd = {w, 0}; break;
    case PushFromRight: toStart = {w, 0}; fromEnd = {-w, 0}; break;
    // A style of no known movement fades too: a slide swapped with no transition looks like a glitch.
    default: fades = true; break;
    }
    // setGraphicsEffect takes ownership of the effect, and setting nullptr in finishAnimation
    // deletes it.
    auto* fade = fades ? new QGraphicsOpacityEffect(to) : nullptr;
    if (fade) {
        fade->setOpacity(0);
        to->setGraphicsEffect(fade);
    }
    to->move(toStart);
    to->show();
    to->raise();
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(transition_.durationMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    // t runs from 0 to 1. The new slide moves from toStart to the origin, and the old one from the
    // origin to fromEnd. At t = 0.5 in a 400-wide PushFromRight, the new slide is at x = 200 and
    // the old one at x = −200.
    connect(animation_, &QVariantAnimation::valueChanged, this, [=](const QVariant& value) {
        const double t = value.toDouble();
        to->move(QPoint(int(std::lround(toStart.x() * (1 - t))), int(std::lround(toStart.y() * (1 - t)))));
        from->move(QPoint(int(std::lround(fromEnd.x() * t)), int(std::lround(fromEnd.y() * t))));
        if (fade)
            fade->setOpacity(t);
    });
    connect(animation_, &QVariantAnimation::finished, this, &MIHSliderView::finishAnimation);
    animation_->start();
}

// Puts every slide where it ends up, so a new change starts from a settled picture.
void MIHSliderView::finishAnimation()
{
    if (animation_) {
        // Disconnecting first stops further value updates from moving slides. deleteLater allows
        // this to run from the animation's own finished signal.
        animation_->disconnect(this);
        animation_->stop();
        animation_->deleteLater();
        animation_ = nullptr;
    }
    // The leaving slide is hidden unless it became the displayed one again.
    if (leavingSlide_ && leavingSlide_ != displayedSlide_)
        leavingSlide_->hide();
    leavingSlide_ = nullptr;
    if (displayedSlide_) {
        displayedSlide_->setGraphicsEffect(nullptr);
        displayedSlide_->setGeometry(contentView_->rect());
    }
}

void MIHSliderView::setScheduledTransition(bool on)
{
    if (on) {
        _prepareTransitionTimer();
        return;
    }
    // Deleting the timer stops it, and the null pointer then tells restartTimerIfRunning that
    // scheduled transitions are off.
    delete transitionTimer_;
    transitionTimer_ = nullptr;
}

void MIHSliderView::setScheduledTransitionInterval(double seconds)
{
    scheduledTransitionInterval_ = seconds;
    restartTimerIfRunning();
}

void MIHSliderView::restartTimerIfRunning()
{
    // A new interval, or a user's navigation, restarts the countdown only when scheduled
    // transitions are on.
    if (transitionTimer_)
        _prepareTransitionTimer();
}

void MIHSliderView::_prepareTransitionTimer()
{
    delete transitionTimer_;
    transitionTimer_ = new QTimer(this);
    // Seconds become milliseconds, so 2.5 becomes 2500.
    transitionTimer_->setInterval(int(std::lround(scheduledTransitionInterval_ * 1000)));
    connect(transitionTimer_, &QTimer::timeout, this, &MIHSliderView::_handleTimerTick);
    transitionTimer_->start();
}

void MIHSliderView::_handleTimerTick()
{
    if (slides_.isEmpty())
        return;
    // Without repeating, the show stops on the last slide.
    if (!repeatingScheduledTransition_ && indexOfDisplayedSlide_ == slides_.size() - 1)
        return;
    // With three slides, index 2 wraps to 0.
    displaySlideAtIndex((indexOfDisplayedSlide_ + 1) % slides_.size());
}

void MIHSliderView::wheelEvent(QWheelEvent* event)
{
    // angleDelta counts eighths of a degree, so a standard 120-unit notch gives 15 when the device
    // reports no pixel delta.
    const QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8.0 : QPointF(event->pixelDelta());
    // Only phased scrolls, as from a touchpad, are summed; an unphased wheel event falls to
    // default and pages nothing.
    switch (event->phase()) {
    case Qt::ScrollBegin:
        scrollDeltaX_ = 0;
        scrollDeltaY_ = 0;
        break;
    case Qt::ScrollUpdate:
        scrollDeltaX_ += delta.x();
        scrollDeltaY_ += delta.y();
        break;
    case Qt::ScrollEnd: {
        // A finished swipe over an empty show has nothing to page to.
        if (slides_.isEmpty())
            break;
        const qsizetype count = slides_.size();
        qsizetype target;
        if (scrollDeltaX_ > swipeThreshold) {
            transitionStyle_ = PushFromLeft;
            // Adding count keeps the result non-negative. From index 0 of 3, (0 + 3 − 1) % 3 = 2.
            target = (indexOfDisplayedSlide_ + count - 1) % count;
        } else if (scrollDeltaX_ < -swipeThreshold) {
            transitionStyle_ = PushFromRight;
            target = (indexOfDisplayedSlide_ + 1) % count;
        } else {
            break;
        }
        displaySlideAtIndex(target);
        restartTimerIfRunning();
        break;
    }
    default:
        break;
    }
    // The event is accepted whether or not it paged, so it does not reach parent widgets.
    event->accept();
}

void MIHSliderView::_dotViewSelected(QAbstractButton* sender)
{
    restartTimerIfRunning();
    const int tag = viewTag(sender);
    // A tag outside the slide list is ignored, though the timer has already been restarted.
    if (tag < 0 || tag >= slides_.size())
        return;
    const unsigned current = dotsControl_->indexOfHighlightedDot();
    logLine("dotView, %ld crrut View:%ld", long(tag), long(current));
    // A dot right of the highlighted one pushes in from the right, and a dot to its left pushes in
    // from the left.
    transitionStyle_ = current < unsigned(tag) ? PushFromRight : PushFromLeft;
    displaySlideAtIndex(tag);
}

void MIHSliderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Running animations use offsets computed from the old size, so they are settled before the
    // new geometry is applied.
    finishAnimation();
    contentView_->setGeometry(rect());
    if (displayedSlide_)
        displayedSlide_->setGeometry(contentView_->rect());
    dotsControl_->placeInSliderView();
}
