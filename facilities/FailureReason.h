#pragma once
// Why a file was not written, in the short lower-case words a user reads in an alert ("the disk
// is full"). The batch window and the editor's windows give the same reasons.

#include <QString>

namespace FailureReason {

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
// Why an encoder of the file type wrote nothing, from the encoder's own reason.
QString forEncoder(unsigned fileType, const QString& reason);

} // namespace FailureReason
