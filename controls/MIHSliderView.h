#pragma once
// A slide show: one of a list of views at a time, changed with a short transition, advanced by a
// repeating timer, paged by a horizontal two-finger swipe or by a click on a page dot. It knows
// nothing of what the slides show.

#include <QList>
#include <QPointer>
#include <QWidget>

class MIHSliderDotsControl;
class QAbstractButton;
class QTimer;
class QVariantAnimation;

class MIHSliderView : public QWidget {
    Q_OBJECT
public:
    // How the next slide comes in; any other number fades.
    enum TransitionStyle : int {
        Fade = 0,
        MoveInFromTop = 1,
        PushFromLeft = 2,
        PushFromRight = 3,
    };
    // The transition installed for the next change of slide.
    struct Transition {
        int style = Fade;
        int durationMs = 0;
    };

    explicit MIHSliderView(QWidget* parent = nullptr);
    ~MIHSliderView() override;

    const QList<QWidget*>& slides() const { return slides_; }
    // The slide show takes the view in; the first slide added is displayed at once.
    void addSlide(QWidget* view);
    void removeSlide(QWidget* view);
    // An index outside the list is ignored rather than trusted.
    void displaySlideAtIndex(qsizetype index);

    qsizetype indexOfDisplayedSlide() const { return indexOfDisplayedSlide_; }
    QWidget* displayedSlide() const { return displayedSlide_; }
    int transitionStyle() const { return transitionStyle_; }
    void setTransitionStyle(int style) { transitionStyle_ = style; }
    double scheduledTransitionInterval() const { return scheduledTransitionInterval_; }
    void setScheduledTransitionInterval(double seconds);
    bool repeatingScheduledTransition() const { return repeatingScheduledTransition_; }
    void setRepeatingScheduledTransition(bool repeating) { repeatingScheduledTransition_ = repeating; }
    double transitionAnimationDuration() const { return transitionAnimationDuration_; }
    void setTransitionAnimationDuration(double seconds) { transitionAnimationDuration_ = seconds; }
    bool scheduledTransition() const { return transitionTimer_ != nullptr; }
    void setScheduledTransition(bool on);
    MIHSliderDotsControl* dotsControl() const { return dotsControl_; }
    QTimer* transitionTimer() const { return transitionTimer_; }
    QWidget* contentView() const { return contentView_; }
    Transition lastTransition() const { return transition_; }
    double scrollDeltaX() const { return scrollDeltaX_; }
    double scrollDeltaY() const { return scrollDeltaY_; }

    void _handleTimerTick();
    void _dotViewSelected(QAbstractButton* sender);

Q_SIGNALS:
    // A different slide is shown (by a dot, a swipe, the timer or a call).
    void displayedSlideChanged(qsizetype index);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _prepareView();
    void _prepareTransitionTimer();
    void _prepareTransitionToIndex(qsizetype index);
    void animateReplacement(QWidget* from, QWidget* to);
    void finishAnimation();
    void restartTimerIfRunning();

    QList<QWidget*> slides_;
    qsizetype indexOfDisplayedSlide_ = 0;
    QPointer<QWidget> displayedSlide_;
    int transitionStyle_ = Fade;
    double scheduledTransitionInterval_ = 6.0;
    bool repeatingScheduledTransition_ = true;
    double transitionAnimationDuration_ = 0.6;
    MIHSliderDotsControl* dotsControl_ = nullptr;
    QTimer* transitionTimer_ = nullptr;
    QWidget* contentView_ = nullptr;
    Transition transition_;
    QVariantAnimation* animation_ = nullptr;
    QPointer<QWidget> leavingSlide_;
    double scrollDeltaX_ = 0;
    double scrollDeltaY_ = 0;
};
