#pragma once
// An on/off switch: a rounded track that fills with the tint colour when on and a white knob
// that slides to the on side. A click toggles it, a drag takes it to the side the pointer ends
// on, and the space bar and the arrow keys work when it has the keyboard focus. The action runs
// only when the user changed the state; setting the state from code never runs it.

#include "AccessibleToggle.h"
#include "Geometry.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;
class QVariantAnimation;

class ITSwitch : public QWidget, public AccessibleToggle {
    Q_OBJECT
public:
    using Action = std::function<void(ITSwitch* sender)>;

    // What the switch shows at one moment; a state change animates from one look to another.
    struct Look {
        QColor trackBorder;
        QColor trackFill;
        double opacity = 1;  // of the whole switch
        Rect knob;           // in the switch's bounds, y up
    };

    explicit ITSwitch(QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on) { setOn_animated(on, true); }
    void setOn_animated(bool on, bool animated);

    // Unset (or set to an invalid colour), the tint is a fresh green.
    QColor tintColor() const;
    void setTintColor(const QColor& color);

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool hasDragged() const { return dragged_; }
    void setDragged(bool dragged) { dragged_ = dragged; }
    bool isDraggingTowardsOn() const { return draggingTowardsOn_; }
    void setDraggingTowardsOn(bool towardsOn) { draggingTowardsOn_ = towardsOn; }

    // The switch's target and action in one callable; with none set a change runs nothing.
    Action action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

    static double knobHeightForSize(Size size) { return size.height - 2; }
    Rect rectForKnob() const;
    // On look: dragged towards on, or not dragged and on.
    bool showsOn() const { return dragged_ ? draggingTowardsOn_ : on_; }
    // The look the switch is settling to, and the one on screen now (mid-animation included).
    Look look() const;
    Look presentedLook() const;

    void moveLeft();
    void moveRight();
    void _invokeTargetAction();

    bool accessibleIsOn() const override { return on_; }
    void accessibleSetOn(bool on) override;
    void accessiblePress() override;

    QSize sizeHint() const override { return {50, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintLook(QPainter& painter, const Look& look) const;
    void reloadLayer(bool animated = true);
    void reloadLayerSize();
    // A change the user made: sets the state and runs the action when it differs.
    void userSetOn(bool on);
    void toggleByUser();

    bool on_ = false;
    std::optional<QColor> tintColor_;
    bool active_ = false;
    bool dragged_ = false;
    bool draggingTowardsOn_ = false;
    Action action_;
    Look from_;
    Look to_;
    QVariantAnimation* animation_;
};
