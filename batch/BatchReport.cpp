#include "BatchReport.h"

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

} // namespace

QString folderBody(const QString& folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    return QStringLiteral("..%1/%2").arg(QFileInfo(info.path()).fileName(), info.fileName());
}

void reportRun(Operation operation, const QStringList& written, const QString& folder)
{
    if (written.isEmpty())
        return;
    if (operation == Operation::Convert) {
        if (Utils::enableUserNotifWhenDoneSwitchValue())
            notify(titleOf(operation), folderBody(folder), written);
        return;
    }
    if (Utils::revealImgsInFinderSwitchValue() && !isDesktop(folder))
        Utils::revealMultiFilesInFinder(written);
    notify(titleOf(operation), folderBody(folder), written);
}

void reportMergedPdf(const QString& pdfPath, bool written)
{
    // A merged PDF is one file, reported the way the editor reports its one file.
    EditorSaveReport::reportCompletion({written, pdfPath, EditorOutput::SavedAsPdfTitle},
                                       {Utils::revealImgsInFinderSwitchValue(), Utils::enableUserNotifWhenDoneSwitchValue()});
}

} // namespace BatchReport
