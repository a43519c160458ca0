#include "BatchReport.h"

#include "Alert.h"
#include "EditorSaveReport.h"
#include "Utils.h"

#include <QDir>
#include <QFileInfo>

namespace BatchReport {

namespace {

const QString showAction = QStringLiteral("Show");

QString titleOf(Operation operation)
{
    switch (operation) {
    case Operation::Resize: return QStringLiteral("Batch resize complete!");
    case Operation::Rename: return QStringLiteral("Batch rename complete!");
    case Operation::Crop: return QStringLiteral("Images have been cropped successfully!");
    case Operation::Convert: return QStringLiteral("Image conversion complete!");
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
    return QDir::cleanPath(folder) == QDir::cleanPath(Utils::getDesktopFolderPath());
}

void notify(const QString& title, const QString& body, const QStringList& paths)
{
    Utils::postSimpleNotificationWithTitle_body_actionTitle_userInfo(title, body, showAction, {{Utils::filePathsInfoKey, paths}});
}

void showFailures(const BatchOutcome& outcome)
{
    AlertSpec alert;
    alert.style = AlertSpec::Style::Warning;
    alert.messageText =
        failureMessage(int(outcome.failures.size()), int(outcome.written.size() + outcome.failures.size()));
    alert.informativeText = failureText(outcome.failures);
    alert.buttons = {QStringLiteral("OK")};
    AlertPresenter::shared().runModal(alert);
}

} // namespace

void reportRun(Operation operation, const BatchOutcome& outcome, const QString& folder)
{
    if (!outcome.failures.isEmpty())
        showFailures(outcome);
    const QStringList& written = outcome.written;
    // Crops into the Desktop stand in plain view: nothing to reveal or announce.
    if (written.isEmpty() || operation == Operation::PdfPerImage || (operation == Operation::Crop && isDesktop(folder)))
        return;
    const QString title = outcome.failures.isEmpty()
                              ? titleOf(operation)
                              : partialTitleOf(operation, int(written.size()), int(written.size() + outcome.failures.size()));
    if (operation == Operation::Convert) {
        if (Utils::enableUserNotifWhenDoneSwitchValue())
            notify(title, folderBody(folder), written);
        return;
    }
    if (Utils::revealImgsInFinderSwitchValue() && !isDesktop(folder))
        Utils::revealMultiFilesInFinder(written);
    notify(title, folderBody(folder), written);
}

void reportMergedPdf(const QString& pdfPath, bool written)
{
    if (!written) {
        AlertSpec alert;
        alert.messageText = QStringLiteral("The PDF was not written");
        alert.informativeText = QStringLiteral("%1: none of the images could be read as a page, or the file could not "
                                               "be written in its folder.")
                                    .arg(QFileInfo(pdfPath).fileName());
        alert.buttons = {QStringLiteral("OK")};
        AlertPresenter::shared().runModal(alert);
        return;
    }
    // A merged PDF is one file, reported the way the editor reports its one file.
    EditorSaveReport::reportCompletion({written, pdfPath, EditorOutput::SavedAsPdfTitle},
                                       {Utils::revealImgsInFinderSwitchValue(), Utils::enableUserNotifWhenDoneSwitchValue()});
}

} // namespace BatchReport
