/*
 * Runs a batch resize through WorkerRun as a Resize job carrying the request.
 */
#include "BatchResize.h"

#include "WorkerRun.h"

namespace BatchResize {

Result run(const QStringList& paths, const QString& folder, const Request& request)
{
    return WorkerRun::run(paths, folder, {WorkerJob::Kind::Resize, request, {}, {}});
}

} // namespace BatchResize
