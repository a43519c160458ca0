#pragma once
// A row of joined buttons of which exactly one is selected. Each segment has a label and a
// tag; the tags default to the segment's index.

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

class SegmentedControl : public QWidget {
    Q_OBJECT
    // Set from a window layout: one label per segment.
    Q_PROPERTY(QStringList segmentLabels READ segmentLabels WRITE setSegmentLabels)
public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    QStringList segmentLabels() const;
    void setSegmentLabels(const QStringList& labels);
    int segmentCount() const;

    // -1 when none is selected.
    int selectedSegment() const;
    void setSelectedSegment(int segment);
    int tagForSegment(int segment) const;
    // False when no segment carries the tag.
    bool selectSegmentWithTag(int tag);

Q_SIGNALS:
    // Only when the user picked a segment.
    void segmentClicked(int segment);

private:
    QButtonGroup* group_;
};
