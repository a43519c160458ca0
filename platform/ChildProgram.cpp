/*
 * Runs a helper program without waiting on it and turns however it ends into one Outcome, then
 * maps xdg-utils exit statuses to readable reasons. The finish and error handlers and the deadline
 * timer share one flag, so the first report answers and later ones are dropped; the process
 * deletes itself after it finishes or fails to start.
 */
#include "ChildProgram.h"

#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <memory>

namespace ChildProgram {

void run(const QString& program, const QStringList& arguments, QObject* context, int deadlineMs,
         std::function<void(const Outcome&)> done)
{
    // Without a parent: the program must not be killed when the window that asked goes.
    auto* process = new QProcess();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QPointer<QObject> asker(context);
    // Shared by all three lambdas; e.g. a program ending after the deadline is still deleted, but
    // `done` is not called a second time.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [asker, answered, done = std::move(done)](const Outcome& outcome) {
        if (*answered)
            return;
        *answered = true;
        // The QPointer is null once the context is destroyed: `done` is skipped, but the flag is
        // still spent.
        if (asker)
            done(outcome);
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit ? Outcome{Outcome::Ending::Exited, code}
                                              : Outcome{Outcome::Ending::Crashed, 0});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished, which answers; only a failed
        // start ends without it, so it answers here.
        if (error != QProcess::FailedToStart)
            return;
        answer({Outcome::Ending::NotStarted, 0});
        process->deleteLater();
    });
    // The timer's context is the process, so the call is dropped if the process is deleted first.
    QTimer::singleShot(deadlineMs, process, [answer] { answer({Outcome::Ending::StillRunning, 0}); });
    process->start(program, arguments);
}

QString xdgHelperFailure(const QString& program, const Outcome& outcome)
{
    switch (outcome.ending) {
    case Outcome::Ending::StillRunning:
        return {};
    case Outcome::Ending::NotStarted:
        return QStringLiteral("%1 could not be started").arg(program);
    case Outcome::Ending::Crashed:
        return QStringLiteral("%1 stopped unexpectedly").arg(program);
    case Outcome::Ending::Exited:
        break;
    }
    switch (outcome.exitCode) {
    case 0: return {};
    case 2: return QStringLiteral("a file it was given does not exist");
    case 3: return QStringLiteral("no program on this computer is set up to handle it");
    case 4: return QStringLiteral("the program set up to handle it did not start");
    case 5: return QStringLiteral("no permission to read a file it was given");
    default: return QStringLiteral("%1 stopped with status %2").arg(program).arg(outcome.exitCode);
    }
}

} // namespace ChildProgram
