/*
 * Holds the one process-wide Workspace, guarded by a mutex and created as the desktop workspace on
 * first use. It also gives the default openURLThen.
 */
#include "Workspace.h"

#include "DesktopWorkspace.h"

#include <QMutex>

namespace {

QMutex installedMutex;
std::unique_ptr<Workspace> installed;

} // namespace

Workspace& Workspace::shared()
{
    QMutexLocker lock(&installedMutex);
    if (!installed)
        installed = std::make_unique<DesktopWorkspace>();
    return *installed;
}

void Workspace::openURLThen(const QUrl& url, QObject* context, std::function<void(const QString& failure)> done)
{
    // openURL runs on the calling thread before `done` is queued.
    const QString failure = openURL(url) ? QString() : QStringLiteral("it could not be handed to the desktop");
    // Queued, so `done` never runs inside this call; it runs on `context`'s thread, and not at all
    // if `context` is destroyed first.
    QMetaObject::invokeMethod(context, [done = std::move(done), failure] { done(failure); }, Qt::QueuedConnection);
}

void Workspace::setShared(std::unique_ptr<Workspace> workspace)
{
    QMutexLocker lock(&installedMutex);
    installed = std::move(workspace);
}
