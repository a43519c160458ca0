/*
 * Builds the segmented row on a QButtonGroup, which keeps the exclusive selection and numbers each
 * button by its segment index. Labels, count, selection and tags are all read back from that
 * group, so nothing can be selected until setSegmentLabels has made buttons.
 */
#include "SegmentedControl.h"

#include "ViewTag.h"

#include <QHBoxLayout>
#include <QToolButton>

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    // The layout is parented to this widget, which is how layout() in setSegmentLabels finds it;
    // zero margins and spacing make the buttons touch.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // idClicked comes from user clicks, not from setChecked, so setSelectedSegment never emits
    // segmentClicked.
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::segmentClicked);
}

QStringList SegmentedControl::segmentLabels() const
{
    QStringList labels;
    for (QAbstractButton* button : group_->buttons())
        labels << button->text();
    return labels;
}

void SegmentedControl::setSegmentLabels(const QStringList& labels)
{
    // Old buttons leave the group and are deleted before new ones are made, so the ids 0 to n−1
    // are reused without clashing.
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(labels[i]);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Tag and group id start equal; selectSegmentWithTag searches by tag, not by id.
        setViewTag(button, i);
        group_->addButton(button, i);
        layout()->addWidget(button);
    }
}

int SegmentedControl::segmentCount() const
{
    return int(group_->buttons().size());
}

int SegmentedControl::selectedSegment() const
{
    return group_->checkedId();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    // An index with no button, such as -1 or one past the end, is ignored.
    if (QAbstractButton* button = group_->button(segment))
        button->setChecked(true);
}

int SegmentedControl::tagForSegment(int segment) const
{
    const QAbstractButton* button = group_->button(segment);
    return button ? viewTag(button) : -1;
}

bool SegmentedControl::selectSegmentWithTag(int tag)
{
    // Linear search by segment order: with duplicate tags the lowest segment is selected.
    for (int i = 0; i < segmentCount(); ++i) {
        if (tagForSegment(i) == tag) {
            setSelectedSegment(i);
            return true;
        }
    }
    return false;
}
