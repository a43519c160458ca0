#include "JMModalOverlay.h"

#include "Dispatch.h"
#include "JMOverlayView.h"
#include "ModalSession.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMainWindow>
#include <QParallelAnimationGroup>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <stdexcept>

namespace {

// The layer's own fade runs alongside the panel's transition.
constexpr int kAlphaFadeMs = 250;

QEasingCurve cubic(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, {1, 1});
    return curve;
}

OverlayTransition transitionFor(int direction, bool appearing)
{
    using Subtype = OverlayTransition::Subtype;
    OverlayTransition t;
    t.easing = appearing ? cubic({0, 0}, {0.58, 1}) : cubic({0.42, 0}, {1, 1});
    if (direction < OverlayFromTop || direction > OverlayFromRight)
        return t;  // a fade
    static constexpr Subtype appear[] = {Subtype::FromTop, Subtype::FromBottom, Subtype::FromLeft, Subtype::FromRight};
    static constexpr Subtype disappear[] = {Subtype::FromBottom, Subtype::FromTop, Subtype::FromRight, Subtype::FromLeft};
    t.type = OverlayTransition::Type::Push;
    t.subtype = (appearing ? appear : disappear)[direction - OverlayFromTop];
    return t;
}

// Where the pushing comes from, as an offset of one whole container in Qt's coordinates.
QPoint pushOffset(OverlayTransition::Subtype subtype, QSize container)
{
    switch (subtype) {
    case OverlayTransition::Subtype::FromTop: return {0, -container.height()};
    case OverlayTransition::Subtype::FromBottom: return {0, container.height()};
    case OverlayTransition::Subtype::FromLeft: return {-container.width(), 0};
    case OverlayTransition::Subtype::FromRight: return {container.width(), 0};
    case OverlayTransition::Subtype::None: break;
    }
    return {};
}

QGraphicsOpacityEffect* opacityEffect(QWidget* widget)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect;
        widget->setGraphicsEffect(effect);
    }
    return effect;
}

QAbstractAnimation* fade(QWidget* widget, double from, double to)
{
    auto* animation = new QPropertyAnimation(opacityEffect(widget), "opacity");
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(kAlphaFadeMs);
    return animation;
}

// The container of the panel. While the panel comes or goes it is hidden and the container
// paints a picture of it instead, moved or faded; moving the live panel under the layer's fade
// would leave trails of it on screen.
class TransitionView : public QWidget {
public:
    using QWidget::QWidget;

    void beginTransition(QWidget* panel)
    {
        picture_ = panel->grab();
        pictureFrame_ = panel->geometry();
        panel->hide();
    }
    void showStep(QPoint offset, double opacity)
    {
        offset_ = offset;
        opacity_ = opacity;
        update();
    }
    void endTransition()
    {
        picture_ = {};
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_.isNull())
            return;
        QPainter p(this);
        p.setOpacity(opacity_);
        p.drawPixmap(pictureFrame_.topLeft() + offset_, picture_);
    }

private:
    QPixmap picture_;
    QRect pictureFrame_;
    QPoint offset_;
    double opacity_ = 1;
};

// The panel's part of a transition: pushed in from a side (or out towards the opposite one),
// or faded. The panel is shown again at the end of an appearing transition.
QAbstractAnimation* transitionOf(TransitionView* container, QWidget* panel, const OverlayTransition& t, bool appearing)
{
    auto* animation = new QVariantAnimation;
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(t.durationMs);
    animation->setEasingCurve(t.easing);
    const QPoint offset = pushOffset(t.subtype, container->size());
    const bool fades = t.type == OverlayTransition::Type::Fade;
    container->beginTransition(panel);
    QObject::connect(animation, &QVariantAnimation::valueChanged, container,
                     [container, offset, fades, appearing](const QVariant& value) {
                         const double v = value.toDouble();
                         const double shown = appearing ? v : 1 - v;
                         if (fades)
                             container->showStep({}, shown);
                         else  // pushed from a side, what leaves goes out through the opposite one
                             container->showStep(appearing ? offset * (1 - v) : -offset * v, 1);
                     });
    QObject::connect(animation, &QAbstractAnimation::finished, container, [container, panel, appearing] {
        container->endTransition();
        if (appearing && panel)
            panel->show();
    });
    return animation;
}

// The part of a window that a main window's menu bar leaves below it.
QRect contentArea(QWidget* window)
{
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    QWidget* menu = mainWindow ? mainWindow->menuWidget() : nullptr;
    if (!menu || !menu->isVisible())
        return window->rect();
    return window->rect().adjusted(0, menu->geometry().bottom() + 1, 0, 0);
}

} // namespace

JMModalOverlay::JMModalOverlay(QObject* parent) : QObject(parent) {}

JMModalOverlay::~JMModalOverlay()
{
    if (!overlayWindow_)
        return;
    disconnect(overlayWindow_, nullptr, this, nullptr);
    if (ModalSession::modalWindow() == overlayWindow_)
        ModalSession::stopModal();
    takeContentOut();
    restoreParentResizing();
    overlayWindow_->deleteLater();
}

// The delegate hears each moment straight from the overlay, before anyone else observing it.
void JMModalOverlay::post(const QString& name, Moment moment)
{
    if (delegate_)
        (delegate_->*moment)(Notification{name, this, {}});
    NotificationCenter::defaultCenter().post(name, this);
}

void JMModalOverlay::setContentViewController(QWidget* controller)
{
    if (controller == content_)
        return;
    if (!shown_ || !container_) {
        content_ = controller;
        return;
    }
    // Swapped while shown: the new panel takes the old one's place, without animation.
    takeContentOut();
    content_ = controller;
    if (content_)
        placeContent();
}

void JMModalOverlay::setBackgroundColor(const QColor& color)
{
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    if (backgroundView_)
        backgroundView_->setBackgroundColor(color);
}

namespace {

// The overlay's layer: its corners are rounded, and what lies in it is cut to them.
class RoundedLayer : public QWidget {
public:
    static constexpr double cornerRadius = 4.0;
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }
};

} // namespace

QWidget* JMModalOverlay::_modalWindowForFrame(QWidget* parent, const QRect& frame)
{
    auto* layer = new RoundedLayer(parent);
    layer->setGeometry(frame);
    opacityEffect(layer)->setOpacity(0.0);
    return layer;
}

OverlayTransition JMModalOverlay::_appearAnimationForDirection(int direction)
{
    return transitionFor(direction, true);
}

OverlayTransition JMModalOverlay::_dissapearAnimationForDirection(int direction)
{
    return transitionFor(direction, false);
}

void JMModalOverlay::showInWindow(QWidget* window)
{
    if (shown_)
        return;
    if (!window)
        throw std::invalid_argument("window is nil");
    if (!content_)
        throw std::logic_error("contentViewController is nil");
    window = window->window();

    post(JMModalOverlayWillShowNotification, &JMModalOverlayDelegate::modalOverlayWillShow);
    parentWindow_ = window;
    window->installEventFilter(this);
    shown_ = true;
    closing_ = false;

    // The window keeps its size while covered.
    wasResizable_ = window->minimumSize() != window->maximumSize();
    if (wasResizable_) {
        parentMinimumSize_ = window->minimumSize();
        parentMaximumSize_ = window->maximumSize();
        window->setFixedSize(window->size());
    }

    overlayWindow_ = _modalWindowForFrame(window, window->rect());
    connect(overlayWindow_, &QObject::destroyed, this, &JMModalOverlay::parentWentAway);
    if (appearance_)
        overlayWindow_->setPalette(*appearance_);

    const QRect backgroundRect = shouldOverlayTitleBar_ ? overlayWindow_->rect() : contentArea(window);
    backgroundView_ = new JMOverlayView(overlayWindow_);
    backgroundView_->setGeometry(backgroundRect);
    backgroundView_->setBackgroundColor(backgroundColor_);
    backgroundView_->setModalOverlay(this);
    container_ = new TransitionView(backgroundView_);
    container_->setGeometry(backgroundView_->rect());
    placeContent();
    overlayWindow_->show();
    overlayWindow_->raise();

    if (!animates_) {
        overlayWindow_->setGraphicsEffect(nullptr);  // alpha 1
        _afterShow();
        return;
    }
    auto* group = new QParallelAnimationGroup;
    group->addAnimation(fade(overlayWindow_, 0, 1));
    group->addAnimation(transitionOf(static_cast<TransitionView*>(container_.data()), content_,
                                     _appearAnimationForDirection(animationDirection_), true));
    connect(group, &QAbstractAnimation::finished, this, [this] {
        if (overlayWindow_)
            overlayWindow_->setGraphicsEffect(nullptr);
        // The modal session gets its own turn of the event loop: a nested loop started inside
        // an animation's tick would freeze every other animation.
        dispatch::mainAsync(this, [this] {
            if (shown_ && !closing_ && overlayWindow_)
                _afterShow();
        });
    });
    startAnimation(group);
}

void JMModalOverlay::placeContent()
{
    contentHome_ = content_->parentWidget();
    contentBlockedPropagation_ = content_->testAttribute(Qt::WA_NoMousePropagation);
    const int width = content_->width();
    content_->setParent(container_);
    // Against the right edge, at its own width and the full height.
    content_->setGeometry(container_->width() - width, 0, width, container_->height());
    // A click on the panel's own background is not a click on the tint.
    content_->setAttribute(Qt::WA_NoMousePropagation);
    content_->show();
}

void JMModalOverlay::takeContentOut()
{
    if (!content_ || content_->parentWidget() != container_ || !container_)
        return;
    content_->hide();
    content_->setAttribute(Qt::WA_NoMousePropagation, contentBlockedPropagation_);
    content_->setParent(contentHome_);
}

void JMModalOverlay::_afterShow()
{
    post(JMModalOverlayDidShowNotification, &JMModalOverlayDelegate::modalOverlayDidShow);
    if (content_)  // keys go to the panel, the one place that takes them now
        content_->setFocus(Qt::OtherFocusReason);
    // Nothing of the overlay may be touched after the session: it can be gone by then.
    ModalSession::runModalForWindow(overlayWindow_);
}

void JMModalOverlay::close()
{
    if (!shown_ || !overlayWindow_ || ModalSession::modalWindow() != overlayWindow_)
        return;
    ModalSession::stopModal();
    closing_ = true;
    post(JMModalOverlayWillCloseNotification, &JMModalOverlayDelegate::modalOverlayWillClose);
    if (!animates_ || !content_) {
        takeContentOut();
        _afterClose();
        return;
    }
    auto* group = new QParallelAnimationGroup;
    group->addAnimation(fade(overlayWindow_, 1, 0));
    group->addAnimation(transitionOf(static_cast<TransitionView*>(container_.data()), content_,
                                     _dissapearAnimationForDirection(animationDirection_), false));
    connect(group, &QAbstractAnimation::finished, this, [this] {
        takeContentOut();
        _afterClose();
    });
    startAnimation(group);
}

void JMModalOverlay::performClose(QObject*)
{
    if (delegate_ && !delegate_->modalOverlayShouldClose(this))
        return;
    close();
}

void JMModalOverlay::closeAtOnce()
{
    if (!shown_)
        return;
    if (animation_)
        animation_->stop();
    if (overlayWindow_ && ModalSession::modalWindow() == overlayWindow_)
        ModalSession::stopModal();
    if (!closing_)
        post(JMModalOverlayWillCloseNotification, &JMModalOverlayDelegate::modalOverlayWillClose);
    closing_ = true;
    takeContentOut();
    _afterClose();
}

bool JMModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // A hide from code or a close; a minimised window (a spontaneous hide) keeps its overlay.
    if (watched == parentWindow_ && event->type() == QEvent::Hide && !event->spontaneous())
        closeAtOnce();
    return QObject::eventFilter(watched, event);
}

void JMModalOverlay::_afterClose()
{
    if (overlayWindow_) {
        disconnect(overlayWindow_, nullptr, this, nullptr);
        overlayWindow_->hide();
        // Later: the click that closed the overlay may still be running in one of its views.
        overlayWindow_->deleteLater();
    }
    overlayWindow_ = nullptr;
    container_ = nullptr;
    backgroundView_ = nullptr;
    restoreParentResizing();
    if (parentWindow_)
        parentWindow_->removeEventFilter(this);
    parentWindow_ = nullptr;
    shown_ = false;
    closing_ = false;
    post(JMModalOverlayDidCloseNotification, &JMModalOverlayDelegate::modalOverlayDidClose);
}

void JMModalOverlay::restoreParentResizing()
{
    if (wasResizable_ && parentWindow_) {
        parentWindow_->setMinimumSize(parentMinimumSize_);
        parentWindow_->setMaximumSize(parentMaximumSize_);
    }
    wasResizable_ = false;
}

void JMModalOverlay::parentWentAway()
{
    // The window went with everything in it; the modal session ends by itself.
    if (animation_)
        animation_->stop();
    const bool announceClosing = shown_ && !closing_;
    const bool wasShown = shown_;
    shown_ = false;
    closing_ = false;
    wasResizable_ = false;
    parentWindow_ = nullptr;
    if (!wasShown)
        return;
    // Observers hear of it on the next turn, not from inside the window's destruction.
    dispatch::mainAsync(this, [this, announceClosing] {
        if (announceClosing)
            post(JMModalOverlayWillCloseNotification, &JMModalOverlayDelegate::modalOverlayWillClose);
        post(JMModalOverlayDidCloseNotification, &JMModalOverlayDelegate::modalOverlayDidClose);
    });
}

void JMModalOverlay::startAnimation(QAbstractAnimation* animation)
{
    if (animation_)
        animation_->stop();
    animation->setParent(this);
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
