/*
 * Maps the one available service onto xdg-email, each file passed as --attach with an absolute
 * path. Starts go through the installed Launcher when there is one, otherwise a detached process;
 * the callback form of mailFiles instead runs xdg-email as a child with a deadline, or posts the
 * launcher's answer as Exited or NotStarted.
 */
#include "Sharing.h"

#include "Log.h"

#include <QFileInfo>
#include <QProcess>

namespace Sharing {

namespace {

// The desktop's helper scripts answer within moments; a hung one must not hold the caller long.
constexpr int helperTimeoutMs = 5000;
// xdg-email may wait on the mail program it started until that is closed: by then the message is open.
constexpr int mailDeadlineMs = 10000;

Launcher& launcher()
{
    // Function-local static made on first use; an empty std::function means none is installed.
    static Launcher current;
    return current;
}

bool launch(const QString& program, const QStringList& arguments)
{
    if (launcher())
        return launcher()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

QStringList attachments(const QStringList& paths)
{
    QStringList arguments;
    for (const QString& path : paths)
        arguments << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    return arguments;
}

} // namespace

void setLauncher(Launcher replacement)
{
    launcher() = std::move(replacement);
}

bool isServiceAvailable(const QString& serviceName)
{
    return serviceName == composeEmailService;
}

QStringList availableServices()
{
    return {composeEmailService};
}

QString serviceTitle(const QString& serviceName)
{
    return serviceName == composeEmailService ? QStringLiteral("Mail") : serviceName;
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
    // A helper that hangs past the timeout, crashes or exits nonzero gives an empty name; kill
    // stops one still running.
    if (!query.waitForFinished(helperTimeoutMs) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        return {};
    }
    const QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // fileName keeps only the last path component of the answer.
    return QFileInfo(entry).fileName();
}

bool mailFiles(const QStringList& paths)
{
    return launch(QStringLiteral("xdg-email"), attachments(paths));
}

void mailFiles(const QStringList& paths, QObject* context, std::function<void(const ChildProgram::Outcome&)> done)
{
    if (!launcher()) {
        ChildProgram::run(QStringLiteral("xdg-email"), attachments(paths), context, mailDeadlineMs, std::move(done));
        return;
    }
    const bool started = launcher()(QStringLiteral("xdg-email"), attachments(paths));
    const ChildProgram::Outcome outcome{started ? ChildProgram::Outcome::Ending::Exited
                                                : ChildProgram::Outcome::Ending::NotStarted};
    // Queued though the answer is known now, so done runs on a later turn as after a real child,
    // and is dropped if context is destroyed first.
    QMetaObject::invokeMethod(context, [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
}

} // namespace Sharing
