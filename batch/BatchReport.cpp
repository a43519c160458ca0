/*
 * Turns a batch run's outcome into what the user sees. A modal warning listing the unwritten
 * images comes first, then a title that counts the written images when any failed. Last comes a
 * notification with a Show action, a reveal in the file manager, or both, chosen by the operation,
 * the destination and the user's switches. A merged PDF goes through the editor's one-file report
 * instead.
 */
#include "BatchReport.h"

#include "Alert.h"
#include "EditorSaveReport.h"
#include "Utils.h"

#include <QDir>
#include <QFileInfo>

namespace BatchReport {

namespace {

// The action title of every notification posted here, which carries the written paths under
// filePathsInfoKey.
const QString showAction = QStringLiteral("Show");

QString titleOf(Operation operation)
{
    switch (operation) {
    case Operation::Resize: return QStringLiteral("Batch resize complete!");
    case Operation::Rename: return QStringLiteral("Batch rename complete!");
    case Operation::Crop: return QStringLiteral("Images have been cropped successfully!");
    case Operation::Convert: return QStringLiteral("Image conversion complete!");
    // PdfPerImage has no title, because reportRun returns before asking for one.
    case Operation::PdfPerImage: return {};
    }
    return {};
}

// The title when some images failed: never a word of success, and the count of what was written.
QString partialTitleOf(Operation operation, int written, int attempted)
{
    const QString count = QStringLiteral("%1 of %2 images written").arg(written).arg(attempted);
    switch (operation) {
    case Operation::Resize: return QStringLiteral("Batch resize: ") + count;
    case Operation::Rename: return QStringLiteral("Batch rename: ") + count;
    case Operation::Crop: return QStringLiteral("Batch crop: ") + count;
    case Operation::Convert: return QStringLiteral("Image conversion: ") + count;
    case Operation::PdfPerImage: return {};
    }
    return {};
}

bool isDesktop(const QString& folder)
{
    // Both paths are cleaned so that a trailing slash or a "." segment does not hide the Desktop.
    return QDir::cleanPath(folder) == QDir::cleanPath(Utils::getDesktopFolderPath());
}

void notify(const QString& title, const QString& body, const QStringList& paths)
{
    Utils::postSimpleNotificationWithTitle_body_actionTitle_userInfo(title, body, showAction, {{Utils::filePathsInfoKey, paths}});
}

void showFailures(const QList<BatchFailure>& failures, int attempted)
{
    AlertSpec alert;
    alert.style = AlertSpec::Style::Warning;
    alert.messageText = failureMessage(int(failures.size()), attempted);
    alert.informativeText = failureText(failures);
    alert.buttons = {QStringLiteral("OK")};
    AlertPresenter::shared().runModal(alert);
}

} // namespace

void reportRun(Operation operation, const BatchOutcome& outcome, const QString& folder)
{
    if (!outcome.failures.isEmpty())
        showFailures(outcome.failures, int(outcome.written.size() + outcome.failures.size()));
    const QStringList& written = outcome.written;
    // Crops into the Desktop stand in plain view: nothing to reveal or announce.
    if (written.isEmpty() || operation == Operation::PdfPerImage || (operation == Operation::Crop && isDesktop(folder)))
        return;
    // With 3 of 5 resized images written, the title reads "Batch resize: 3 of 5 images written".
    const QString title = outcome.failures.isEmpty()
                              ? titleOf(operation)
                              : partialTitleOf(operation, int(written.size()), int(written.size() + outcome.failures.size()));
    // A conversion only posts a notification, and only when the user's switch allows it; it never
    // reveals files.
    if (operation == Operation::Convert) {
        if (Utils::enableUserNotifWhenDoneSwitchValue())
            notify(title, folderBody(folder), written);
        return;
    }
    // The other operations reveal the files unless they are on the Desktop, and they post the
    // notification whatever the switches say.
    if (Utils::revealImgsInFinderSwitchValue() && !isDesktop(folder))
        Utils::revealMultiFilesInFinder(written);
    notify(title, folderBody(folder), written);
}

void reportMergedPdf(const MergedPdf& merged)
{
    // 6 attempted images with 2 failures give 4 pages.
    const int pages = merged.attempted - int(merged.failures.size());
    if (!merged.written) {
        QStringList text;
        const QString name = QFileInfo(merged.path).fileName();
        // A stated reason comes first. Without one, the folder message appears only when some page
        // would have been made. The list of failed images follows in either case.
        if (!merged.reason.isEmpty())
            text << QStringLiteral("%1 could not be written: %2.").arg(name, merged.reason);
        else if (pages > 0)
            text << QStringLiteral("%1 could not be written in its folder.").arg(name);
        if (!merged.failures.isEmpty())
            text << failureText(merged.failures);
        AlertSpec alert;
        alert.messageText = QStringLiteral("The PDF was not written");
        alert.informativeText = text.join(QStringLiteral("\n\n"));
        alert.buttons = {QStringLiteral("OK")};
        AlertPresenter::shared().runModal(alert);
        return;
    }
    if (!merged.failures.isEmpty())
        showFailures(merged.failures, merged.attempted);
    // A merged PDF is one file, reported the way the editor reports its one file; a PDF that
    // left images out counts its pages instead of announcing success.
    const QString title = merged.failures.isEmpty()
                              ? EditorOutput::SavedAsPdfTitle
                              : QStringLiteral("Merge into one PDF: %1 of %2 images written").arg(pages).arg(merged.attempted);
    // The merge is passed as a success together with the reveal and notification switches, so the
    // editor's report decides what to show.
    EditorSaveReport::reportCompletion({true, merged.path, title},
                                       {Utils::revealImgsInFinderSwitchValue(), Utils::enableUserNotifWhenDoneSwitchValue()});
}

} // namespace BatchReport
