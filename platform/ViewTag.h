#pragma once
// A widget's tag: a number a window layout gives a control (the dynamic property "tag" in a .ui
// file) so code can pick controls out by number. A control without one has tag 0.

#include <QWidget>

inline constexpr const char* kViewTagProperty = "tag";

inline int viewTag(const QWidget* widget)
{
    return widget->property(kViewTagProperty).toInt();
}

inline void setViewTag(QWidget* widget, int tag)
{
    widget->setProperty(kViewTagProperty, tag);
}
