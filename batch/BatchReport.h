#pragma once
// The completion report of a batch run: a user notification with a "Show" button, a reveal in
// the file manager, both or neither, by the operation and the user's switches. No widgets.

#include <QString>
#include <QStringList>

namespace BatchReport {

enum class Operation { Resize, Rename, Crop, Convert };

// "..parent/folder" of a destination folder.
QString folderBody(const QString& folder);

// After a run into the folder that wrote these paths (in list order).
void reportRun(Operation operation, const QStringList& written, const QString& folder);
// After a merge into one PDF; nothing when it was not written.
void reportMergedPdf(const QString& pdfPath, bool written);

} // namespace BatchReport
