#pragma once
// Shows a panel over a window: the window's area is tinted, the panel stands against its right
// edge, and until the overlay closes the user can work only in the overlay. A click on the tint
// closes it, as does Escape. Showing and closing can slide the panel in and out from a side, or
// fade it. Hiding or closing the window ends the overlay at once.

#include "ControlsNames.h"
#include "NotificationCenter.h"

#include <QColor>
#include <QEasingCurve>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class JMModalOverlay;
class JMOverlayView;
class QAbstractAnimation;

// Every method is optional.
class JMModalOverlayDelegate {
public:
    virtual ~JMModalOverlayDelegate() = default;
    // Asked before a click on the background (or performClose) closes the overlay.
    virtual bool modalOverlayShouldClose(JMModalOverlay*) { return true; }
    virtual void modalOverlayWillShow(const Notification&) {}
    virtual void modalOverlayDidShow(const Notification&) {}
    virtual void modalOverlayWillClose(const Notification&) {}
    virtual void modalOverlayDidClose(const Notification&) {}
};

// How the panel comes and goes: pushed in from a side, or faded.
struct OverlayTransition {
    enum class Type { Push, Fade };
    enum class Subtype { None, FromTop, FromBottom, FromLeft, FromRight };
    Type type = Type::Fade;
    Subtype subtype = Subtype::None;
    int durationMs = 300;
    QEasingCurve easing;
    friend bool operator==(const OverlayTransition&, const OverlayTransition&) = default;
};

class JMModalOverlay : public QObject {
    Q_OBJECT
public:
    explicit JMModalOverlay(QObject* parent = nullptr);
    ~JMModalOverlay() override;

    // Not owned; it must outlive the overlay or be unset first.
    JMModalOverlayDelegate* delegate() const { return delegate_; }
    void setDelegate(JMModalOverlayDelegate* delegate) { delegate_ = delegate; }
    // The panel shown. It goes back to its own parent, hidden, when the overlay closes.
    QWidget* contentViewController() const { return content_; }
    void setContentViewController(QWidget* controller);

    // From the start of showInWindow until the overlay has closed, animations included.
    bool isShown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }
    bool animates() const { return animates_; }
    void setAnimates(bool animates) { animates_ = animates; }
    // An OverlayDirection; any other value fades.
    int animationDirection() const { return animationDirection_; }
    void setAnimationDirection(int direction) { animationDirection_ = direction; }
    // Unset, the overlay looks like the window it covers.
    std::optional<QPalette> appearance() const { return appearance_; }
    void setAppearance(std::optional<QPalette> appearance) { appearance_ = std::move(appearance); }
    bool shouldCloseWhenClickOnBackground() const { return shouldCloseWhenClickOnBackground_; }
    void setShouldCloseWhenClickOnBackground(bool close) { shouldCloseWhenClickOnBackground_ = close; }
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    // The window manager's title bar is never covered; NO also leaves a main window's menu bar
    // out of the tint.
    bool shouldOverlayTitleBar() const { return shouldOverlayTitleBar_; }
    void setShouldOverlayTitleBar(bool overlay) { shouldOverlayTitleBar_ = overlay; }

    // Throws std::invalid_argument "window is nil" or std::logic_error "contentViewController is
    // nil", before anything changes. Without animation it returns only once the overlay closed.
    void showInWindow(QWidget* window);
    // Only while the overlay's modal session is the one running.
    void close();
    // Asks the delegate first.
    void performClose(QObject* sender);

    // The transparent layer over `parent` that holds the overlay, at `frame`, at alpha 0.
    static QWidget* _modalWindowForFrame(QWidget* parent, const QRect& frame);
    static OverlayTransition _appearAnimationForDirection(int direction);
    static OverlayTransition _dissapearAnimationForDirection(int direction);
    void _afterShow();
    void _afterClose();

protected:
    // The covered window hidden (closed) takes its overlay and modal session with it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Moment = void (JMModalOverlayDelegate::*)(const Notification&);
    void post(const QString& name, Moment moment);
    // Ends the overlay now, without animation, whatever state it is in.
    void closeAtOnce();
    void placeContent();
    void takeContentOut();
    void restoreParentResizing();
    void parentWentAway();
    void startAnimation(QAbstractAnimation* animation);

    JMModalOverlayDelegate* delegate_ = nullptr;
    QPointer<QWidget> content_;
    bool shown_ = false;
    bool animates_ = true;
    int animationDirection_ = 0;
    std::optional<QPalette> appearance_;
    bool shouldCloseWhenClickOnBackground_ = true;
    QColor backgroundColor_ = QColor::fromRgbF(0, 0, 0, 0.4f);
    bool shouldOverlayTitleBar_ = true;

    QPointer<QWidget> overlayWindow_;
    QPointer<JMOverlayView> backgroundView_;
    QPointer<QWidget> container_;
    QPointer<QWidget> parentWindow_;  // held weakly: the overlay never keeps a window alive
    QPointer<QAbstractAnimation> animation_;
    bool wasResizable_ = false;
    QSize parentMinimumSize_;
    QSize parentMaximumSize_;
    bool closing_ = false;
    // Where the panel lived before it was shown, to give it back.
    QPointer<QWidget> contentHome_;
    bool contentBlockedPropagation_ = false;
};
