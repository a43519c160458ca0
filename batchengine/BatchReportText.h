#pragma once
// The words of a batch run's report: the images not written grouped by their reason, and the
// folder as a notification names it. The windows show them; nothing here shows anything.

#include "BatchOutcome.h"

#include <QList>
#include <QString>

namespace BatchReport {

// "..parent/folder" of a destination folder.
QString folderBody(const QString& folder);

// The alert's message and text for the images not written (grouped by reason, each said of all
// the images it names), among `attempted` outputs.
QString failureMessage(int failed, int attempted);
QString failureText(const QList<BatchFailure>& failures);

} // namespace BatchReport
