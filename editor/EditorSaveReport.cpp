/*
 * Turns a WriteResult into what the user sees after an editor write. For a written file, the user
 * gets a reveal in the file manager or a notification, and one more image is counted. For a
 * failure, the user gets an alert built from the file name and the result's reason. finishWrite
 * picks between the two paths, and it reads nothing but the result and the switches the caller
 * passes in.
 */
#include "EditorSaveReport.h"

#include "Utils.h"

#include <QFileInfo>
#include <QStringList>

namespace EditorSaveReport {

QString notificationBody(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    // Counts parts from the end, so 0 is the file name; a missing part becomes empty, e.g.
    // "a/b.png" gives "to ../a/b.png".
    const auto fromEnd = [&parts](qsizetype i) { return i < parts.size() ? parts[parts.size() - 1 - i] : QString(); };
    return QStringLiteral("to ..%1/%2/%3").arg(fromEnd(2), fromEnd(1), fromEnd(0));
}

void reportCompletion(const EditorOutput::WriteResult& result, ReportSwitches switches)
{
    if (!result.written)
        return;
    // Everything before the last slash, compared with the Desktop path so that a file saved there
    // is not revealed.
    const QString folder = result.path.left(result.path.lastIndexOf(QLatin1Char('/')));
    if (switches.revealInFileManager) {
        if (folder != Utils::getDesktopFolderPath())
            Utils::revealInFinder(result.path);
    } else if (switches.notifyWhenDone) {
        Utils::postSimpleNotificationWithTitle_body_actionTitle_userInfo(
            result.title, notificationBody(result.path), QStringLiteral("Show"),
            {{QStringLiteral("filePaths"), QStringList{result.path}}});
    }
}

void countSavedImage()
{
    Utils::totalImgsSavedPlus(1);
    Utils::triggerTotalImgsEditedNotificationIfNeeded();
}

void finishWrite(const EditorOutput::WriteResult& result, ReportSwitches switches, bool report)
{
    if (!result.written) {
        alertNotSaved(result);
        return;
    }
    if (report)
        reportCompletion(result, switches);
    countSavedImage();
}

void alertNotSaved(const EditorOutput::WriteResult& result)
{
    Utils::showFailureAlertwithTitle_andInformText(
        QStringLiteral("%1 could not be saved").arg(QFileInfo(result.path).fileName()), result.failure);
}

void alertNotShared(const QString& path, const QString& reason)
{
    Utils::showFailureAlertwithTitle_andInformText(QStringLiteral("%1 could not be shared").arg(QFileInfo(path).fileName()),
                                                   reason);
}

} // namespace EditorSaveReport
