#pragma once
// A helper program run without blocking the window: how it ended comes back on the main thread,
// and the wait for it ends after a deadline.

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace ChildProgram {

struct Outcome {
    enum class Ending { Exited, NotStarted, Crashed, StillRunning };
    Ending ending = Ending::Exited;
    int exitCode = 0;  // for Exited

    bool succeeded() const { return ending == Ending::StillRunning || (ending == Ending::Exited && exitCode == 0); }
};

// Starts the program and calls `done` once, on the main thread and only while `context` lives:
// with its exit, or with StillRunning when it has not ended within `deadlineMs`. A program still
// running then is left to run (a desktop helper may wait on the program it started) and is never
// killed with the context.
void run(const QString& program, const QStringList& arguments, QObject* context, int deadlineMs,
         std::function<void(const Outcome&)> done);

// Why an xdg-utils helper (xdg-email, xdg-open) did not do its work, from its documented exit
// statuses; empty when it did (or is still at it).
QString xdgHelperFailure(const QString& program, const Outcome& outcome);

} // namespace ChildProgram
