#pragma once
// All that one image of a batch run becomes before anything is written: the work a worker process
// does for the run, as it needs nothing of the run's process.

#include "Geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct MadeImage {
    bool skipped = false;          // would grow while enlarging is not allowed
    QStringList notPlanned;        // why an output asked for has no pixels at all
    QString baseName;              // the name its outputs ask for, without extension
    QString extension;             // the type of its outputs' bytes
    struct Output {
        QByteArray bytes;  // empty when it could not be made
        QString failure;   // then why, where the encoder said; else the source's state says
        bool operator==(const Output&) const = default;
    };
    std::vector<Output> outputs;  // in the order they are written
    Size sourceSize;              // upright pixels; 0 × 0 when its header could not be read
};
