#pragma once
// What a batch run did: the paths it wrote and the images it could not write, each with the
// reason in words a user reads in the run's closing alert.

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

namespace BatchReason {

// The reason for a failed file-system call's error number.
QString forError(int error);
// Why nothing came of a source when no write failed: a name that is not valid UTF-8, missing, a
// folder, not a regular file, not readable by the user, over the pixel limit, or not an image
// that can be read.
QString forSource(const QString& source);
// Why a move of the source failed with the error: its own folder when that refuses the change,
// else the destination's reason.
QString forMove(int error, const QString& source);
// Why the source stayed after its copy was made elsewhere, so the copy was taken back.
QString forOriginalKept(int error, const QString& source);
// The reason given, else the source's.
QString orForSource(const QString& reason, const QString& source);

} // namespace BatchReason
