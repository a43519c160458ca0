#include "EditorSaveReport.h"

#include "Utils.h"

#include <QStringList>

namespace EditorSaveReport {

QString notificationBody(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    const auto fromEnd = [&parts](qsizetype i) { return i < parts.size() ? parts[parts.size() - 1 - i] : QString(); };
    return QStringLiteral("to ..%1/%2/%3").arg(fromEnd(2), fromEnd(1), fromEnd(0));
}

void reportCompletion(const EditorOutput::WriteResult& result, ReportSwitches switches)
{
    if (!result.written)
        return;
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

} // namespace EditorSaveReport
