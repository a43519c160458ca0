/*
 * Every public variant builds a predicate and hands it to one recursive walk,
 * disableSubviews_filter. The walk visits direct children depth-first and changes only the widgets
 * isControl recognises. Tag tests read each widget's tag through viewTag. Type tests go through
 * the meta-object.
 */
#include "ViewHelpers.h"

#include "ITSwitch.h"
#include "ViewTag.h"
#include "undragTypesImgV.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const ITSwitch*>(widget)
        || qobject_cast<const undragTypesImgV*>(widget);
}

bool isOfType(const QWidget* widget, const QMetaObject& type)
{
    // Uses meta-object inheritance, so a subclass of the given type matches too.
    return widget->metaObject()->inherits(&type);
}

bool isInTagRange(const QWidget* widget, TagRange range)
{
    const int tag = viewTag(widget);
    // One unsigned comparison does the bound check. With location 10 and length 5, tags 10 to 14
    // pass, while 15 gives 5 and fails. The first test keeps tags below location out.
    return tag >= range.location
        && static_cast<unsigned>(tag) - static_cast<unsigned>(range.location) < static_cast<unsigned>(range.length);
}

} // namespace

void disableSubviews_filter(QWidget* view, bool disable, const SubviewFilter& filter)
{
    const auto children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // A dialog parented to the view is a window of its own, not part of the view.
        if (child->isWindow())
            continue;
        // Recursion comes before the test, so controls nested inside controls are reached too.
        // Panels that are not controls are walked but keep their state.
        disableSubviews_filter(child, disable, filter);
        if (isControl(child) && (!filter || filter(child)))
            child->setEnabled(!disable);
    }
}

void disableSubviews(QWidget* view, bool disable)
{
    disableSubviews_filter(view, disable, {});
}

void disableSubviews_ofType(QWidget* view, bool disable, const QMetaObject& type)
{
    disableSubviews_filter(view, disable, [&type](QWidget* w) { return isOfType(w, type); });
}

void disableSubviews_inTagRange(QWidget* view, bool disable, TagRange range)
{
    disableSubviews_filter(view, disable, [range](QWidget* w) { return isInTagRange(w, range); });
}

void disableSubviews_startTag_endTag(QWidget* view, bool disable, int startTag, int endTag)
{
    // Both ends are counted: tags 3 to 7 become location 3, length 5.
    disableSubviews_inTagRange(view, disable, {startTag, endTag - startTag + 1});
}

void disableSubviews_withTags(QWidget* view, bool disable, const QList<int>& tags)
{
    disableSubviews_filter(view, disable, [&tags](QWidget* w) { return tags.contains(viewTag(w)); });
}

void disableSubviews_ofType_inTagRange(QWidget* view, bool disable, const QMetaObject& type, TagRange range)
{
    disableSubviews_filter(view, disable,
                           [&type, range](QWidget* w) { return isOfType(w, type) && isInTagRange(w, range); });
}

void disableSubviews_ofType_withTags(QWidget* view, bool disable, const QMetaObject& type, const QList<int>& tags)
{
    disableSubviews_filter(view, disable,
                           [&type, &tags](QWidget* w) { return isOfType(w, type) && tags.contains(viewTag(w)); });
}
