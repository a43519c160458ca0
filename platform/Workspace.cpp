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

void Workspace::setShared(std::unique_ptr<Workspace> workspace)
{
    QMutexLocker lock(&installedMutex);
    installed = std::move(workspace);
}
