#pragma once
// What a user reaches in a window: its controls, and the widgets that show a text, shown ones
// only, and where each lies in the window.

#include "ITSwitch.h"
#include "SegmentedControl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QWidget>

// The window's controls a user works with, shown ones only.
inline QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child)
                             || qobject_cast<QComboBox*>(child) || qobject_cast<QSlider*>(child)
                             || qobject_cast<ITSwitch*>(child) || qobject_cast<SegmentedControl*>(child);
        // Inside a combo box or another control: part of it, not a control of its own.
        const bool part = child->parentWidget() && (qobject_cast<QComboBox*>(child->parentWidget())
                                                    || qobject_cast<QLineEdit*>(child->parentWidget()));
        if (control && !part && child->window() == window && child->isVisibleTo(window))
            controls.append(child);
    }
    return controls;
}

// The window's controls and the labels that show a text: what must be seen whole.
inline QList<QWidget*> controlsAndLabelsOf(QWidget* window)
{
    QList<QWidget*> widgets = controlsOf(window);
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->window() == window && label->isVisibleTo(window))
            widgets.append(label);
    return widgets;
}

inline QRect rectInWindow(QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Less room than its text and frame need: the widget shows them cut.
inline bool isSqueezed(const QWidget* widget)
{
    const QSize needed = widget->minimumSizeHint().boundedTo(widget->maximumSize());
    return widget->width() < needed.width() || widget->height() < needed.height();
}
