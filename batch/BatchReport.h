#pragma once
// The completion report of a batch run: an alert naming every image that was not written and
// why, then a user notification with a "Show" button, a reveal in the file manager, both or
// neither, by the operation and the user's switches. No widgets.

#include "BatchOutcome.h"
#include "BatchReportText.h"

#include <QString>
#include <QStringList>

namespace BatchReport {

// PdfPerImage announces nothing it wrote, only what it could not write.
enum class Operation { Resize, Rename, Crop, Convert, PdfPerImage };

// After a run into the folder: the failure alert when anything was not written, then the
// announcement of the written paths (in list order).
void reportRun(Operation operation, const BatchOutcome& outcome, const QString& folder);
// After a merge into one PDF: an alert naming the images that are no page in it, or telling that
// it was not written, then, when it was, its announcement.
void reportMergedPdf(const MergedPdf& merged);

} // namespace BatchReport
