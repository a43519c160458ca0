/*
 * Keeps the drawing's steps with two counters: revision rises on every change, rewriteRevision
 * only on changes other than appending, so a renderer can tell whether stamping the new steps onto
 * its last picture is enough.
 */
#include "AKPaintSession.h"

AKPaintSession::AKPaintSession(QObject* parent) : QObject(parent) {}

AKPaintSession::AKPaintSession(const QVariantList& dataArray, QObject* parent) : QObject(parent)
{
    setDataArray(dataArray);
}

void AKPaintSession::addStep(const AKPaintStep& step)
{
    steps_.push_back(step);
    ++revision_;
}

void AKPaintSession::clear()
{
    steps_.clear();
    rewriteRevision_ = ++revision_;
    Q_EMIT cleared();
}

std::vector<AKPaintStep>& AKPaintSession::mutableSteps()
{
    // Handing out the vector counts as a rewrite even if the caller changes nothing.
    rewriteRevision_ = ++revision_;
    return steps_;
}

QVariantList AKPaintSession::dataArray() const
{
    QVariantList array;
    array.reserve(qsizetype(steps_.size()));
    for (const AKPaintStep& step : steps_)
        array.append(QVariant(step.data()));
    return array;
}

void AKPaintSession::setDataArray(const QVariantList& dataArray)
{
    steps_.clear();
    for (const QVariant& entry : dataArray) {
        if (auto step = AKPaintStep::initWithData(entry.toList()))
            steps_.push_back(*step);
    }
    rewriteRevision_ = ++revision_;
}
