#include "BatchReport.h"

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
    Utils::postSimpleNotificationWithTitle_body_actionTitle_userInfo(title, body, showAction, {{"filePaths", paths}});
}

} // namespace

QString folderBody(const QString& folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    return QStringLiteral("..%1/%2").arg(QFileInfo(info.path()).fileName(), info.fileName());
}

QString fileBody(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo parent(file.path());
    return QStringLiteral("to ..%1/%2/%3").arg(QFileInfo(parent.path()).fileName(), parent.fileName(), file.fileName());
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
    if (!written)
        return;
    if (Utils::revealImgsInFinderSwitchValue()) {
        if (!isDesktop(QFileInfo(pdfPath).path()))
            Utils::revealInFinder(pdfPath);
    } else if (Utils::enableUserNotifWhenDoneSwitchValue()) {
        notify(QStringLiteral("Saved as PDF!"), fileBody(pdfPath), {pdfPath});
    }
}

} // namespace BatchReport
