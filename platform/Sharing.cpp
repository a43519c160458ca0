#include "Sharing.h"

#include "Log.h"

#include <QFileInfo>
#include <QProcess>

namespace Sharing {

namespace {

// The desktop's helper scripts answer within moments; a hung one must not hold the caller long.
constexpr int helperTimeoutMs = 5000;

} // namespace

bool isServiceAvailable(const QString& serviceName)
{
    return serviceName == composeEmailService;
}

bool performService(const QString& serviceName, const QStringList& paths)
{
    if (!isServiceAvailable(serviceName)) {
        logLine("sharing service not available: %s", qPrintable(serviceName));
        return false;
    }
    return mailFiles(paths);
}

QString mailingAppName()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(helperTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        return {};
    }
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    return QFileInfo(entry).fileName();
}

bool mailFiles(const QStringList& paths)
{
    QStringList arguments;
    for (const QString& path : paths)
        arguments << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
}

} // namespace Sharing
