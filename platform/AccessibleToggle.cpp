/*
 * Lets widgets that inherit AccessibleToggle answer assistive technologies through Qt. A factory
 * is registered once and builds a ToggleAccessible for each such widget. That object reports the
 * check state, the 0/1 value and the press action, and forwards sets and presses to the widget's
 * own overrides.
 */
#include "AccessibleToggle.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

class ToggleAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ToggleAccessible(QWidget* widget, AccessibleToggle* toggle)
        : QAccessibleWidget(widget, QAccessible::CheckBox), toggle_(toggle)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = toggle_->accessibleIsOn();
        return s;
    }

    // Without this the value interface would not be found, so the 0/1 value could be neither read
    // nor set.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The check keeps press from being listed twice when the base class already offers it.
        if (!names.contains(pressAction()))
            names << pressAction();
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            toggle_->accessiblePress();
        else
            QAccessibleWidget::doAction(name);
    }

    QVariant currentValue() const override { return toggle_->accessibleIsOn() ? 1 : 0; }
    void setCurrentValue(const QVariant& value) override { toggle_->accessibleSetOn(value.toBool()); }
    QVariant maximumValue() const override { return 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    AccessibleToggle* toggle_;
};

QAccessibleInterface* toggleFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Widgets that do not inherit AccessibleToggle get null, which leaves them to Qt's other
    // factories and its default handling.
    if (auto* toggle = dynamic_cast<AccessibleToggle*>(widget))
        return new ToggleAccessible(widget, toggle);
    return nullptr;
}

} // namespace

void AccessibleToggle::installAccessibility()
{
    // A static local's initializer runs only once, so repeated calls never add a second factory.
    static const bool installed = [] {
        QAccessible::installFactory(toggleFactory);
        return true;
    }();
    (void)installed;
}
