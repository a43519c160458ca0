#pragma once
// Enables or disables the controls below a view, all of them or those a filter picks, at any
// depth. Only controls a user works (buttons, fields, pop-ups, sliders, switches, image views)
// are switched, never the panels that hold them, so a busy spinner or a status label inside a
// disabled panel keeps running. The view itself is left as it is.

#include <QList>
#include <QMetaObject>
#include <QWidget>
#include <functional>

using SubviewFilter = std::function<bool(QWidget*)>;

// Tags from `location` on, `length` of them.
struct TagRange {
    int location = 0;
    int length = 0;
};

// An empty filter takes every control.
void disableSubviews_filter(QWidget* view, bool disable, const SubviewFilter& filter);
void disableSubviews(QWidget* view, bool disable);
void disableSubviews_ofType(QWidget* view, bool disable, const QMetaObject& type);
void disableSubviews_inTagRange(QWidget* view, bool disable, TagRange range);
// Both ends included.
void disableSubviews_startTag_endTag(QWidget* view, bool disable, int startTag, int endTag);
void disableSubviews_withTags(QWidget* view, bool disable, const QList<int>& tags);
void disableSubviews_ofType_inTagRange(QWidget* view, bool disable, const QMetaObject& type, TagRange range);
void disableSubviews_ofType_withTags(QWidget* view, bool disable, const QMetaObject& type, const QList<int>& tags);
