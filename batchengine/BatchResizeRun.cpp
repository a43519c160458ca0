#include "BatchResize.h"

#include "BatchEngine.h"
#include "OutputPlacing.h"
#include "ResizeWorkers.h"

#include <QFileInfo>

namespace BatchResize {

namespace {

struct ItemResult {
    bool skipped = false;
    std::vector<OutputPlacing::Staged> staged;
    QStringList failures;  // why each staged output has no path
    QStringList notPlanned;  // why an output asked for has no pixels at all
};

} // namespace

Result run(const QStringList& paths, const QString& folder, const Request& request)
{
    Result result;
    // The pixels are made in worker processes where they can be started: within one process
    // the pixel library's objects take turns on shared locks, which left half the cores idle on
    // lists of small photos. Writing, naming and reporting stay here.
    ResizeWorkers workers(BatchEngine::workerCount(), request);
    const std::function<ItemResult(int)> work = [&](int i) {
        std::optional<ResizedImage> image = workers.resize(paths[i]);
        if (!image)
            image = resizeImage(paths[i], request);
        ItemResult item{image->skipped, {}, {}, image->notPlanned};
        for (const ResizedImage::Output& output : image->outputs) {
            // Pixels that could not be read leave `failure` empty: the source's own state says why.
            QString failure = output.failure;
            item.staged.push_back({output.bytes.isEmpty() ? QString() : OutputPlacing::stageBytes(folder, output.bytes, &failure),
                                   image->baseName, image->extension});
            item.failures << failure;
        }
        return item;
    };
    const std::function<void(int, ItemResult&&)> commit = [&](int i, ItemResult&& item) {
        if (item.skipped)
            result.skippedNames << QFileInfo(paths[i]).fileName();
        for (const QString& reason : item.notPlanned)
            result.failures << BatchFailure{paths[i], reason};
        for (size_t k = 0; k < item.staged.size(); ++k) {
            QString failure = item.failures[qsizetype(k)];
            const QString written =
                item.staged[k].path.isEmpty() ? QString() : OutputPlacing::place(item.staged[k], folder, &failure);
            if (!written.isEmpty())
                result.written << written;
            else
                result.failures << BatchFailure{paths[i], FailureReason::orForSource(failure, paths[i])};
        }
    };
    // A finished item holds only its staged files, so twice the workers may be in flight: a worker
    // whose item is done starts the next one instead of idling until a slower item before it ends.
    BatchEngine::forEachInOrder(int(paths.size()), 2 * BatchEngine::workerCount(), work, commit);
    return result;
}

} // namespace BatchResize
