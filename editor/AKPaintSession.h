#pragma once
// The drawing: its steps in painting order, with an array-of-arrays form that the canvas keeps
// as its undo snapshot. Every change bumps `revision`, so a renderer knows when its last
// picture is stale; `rewriteRevision` tells whether it may only stamp the steps added since.

#include "AKPaintStep.h"

#include <QObject>
#include <QVariantList>
#include <vector>

class AKPaintSession : public QObject {
    Q_OBJECT
public:
    explicit AKPaintSession(QObject* parent = nullptr);
    AKPaintSession(const QVariantList& dataArray, QObject* parent = nullptr);

    void addStep(const AKPaintStep& step);
    // Empties the drawing and tells `cleared`.
    void clear();
    const std::vector<AKPaintStep>& steps() const { return steps_; }
    // For changing steps in place; counts as a change.
    std::vector<AKPaintStep>& mutableSteps();
    quint64 revision() const { return revision_; }
    // The revision of the last change other than adding a step.
    quint64 rewriteRevision() const { return rewriteRevision_; }

    QVariantList dataArray() const;
    // Replaces every step; entries that are not a step's array form are skipped.
    void setDataArray(const QVariantList& dataArray);

Q_SIGNALS:
    void cleared();

private:
    std::vector<AKPaintStep> steps_;
    quint64 revision_ = 0;
    quint64 rewriteRevision_ = 0;
};
