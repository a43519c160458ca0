#pragma once
// What a batch run did: the paths it wrote and the images it could not write, each with the
// reason in words a user reads in the run's closing alert.

#include "FailureReason.h"

#include <QList>
#include <QString>
#include <QStringList>

struct BatchFailure {
    QString path;    // the source image
    QString reason;  // short, lower case: "the disk is full"
};

struct BatchOutcome {
    QStringList written;  // final paths, in list order
    QList<BatchFailure> failures;
};

// What a merge into one PDF did: the document, and the images of the list that are no page in it.
struct MergedPdf {
    QString path;
    bool written = false;
    int attempted = 0;  // the images in the list
    QList<BatchFailure> failures;
    QString reason;  // why the document itself could not be written; empty when no write of it failed
};
