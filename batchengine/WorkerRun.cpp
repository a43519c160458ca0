#include "WorkerRun.h"

#include "BatchEngine.h"
#include "BatchWorkers.h"

#include <QFileInfo>
#include <algorithm>

namespace WorkerRun {

namespace {

struct ItemResult {
    bool skipped = false;
    std::vector<OutputPlacing::Staged> staged;
    QStringList failures;    // why each staged output has no path
    QStringList notPlanned;  // why an output asked for has no pixels at all
};

// A finished item holds only its staged files or bytes, so twice the workers may be in flight: a
// worker whose item is done starts the next one instead of idling until a slower item before it ends.
int inFlightForWorkers()
{
    return 2 * BatchEngine::workerCount();
}

} // namespace

MadeImage madeBy(BatchWorkers& workers, const WorkerJob& job, const QString& path)
{
    if (std::optional<MadeImage> image = workers.make(path))
        return std::move(*image);
    return BatchEngine::withOwnFailure<MadeImage>([&] { return makeImage(job, path, BatchSource::read(path)); },
                                                  [](const MadeImage& image) {
                                                      return !image.notPlanned.isEmpty()
                                                             || std::any_of(image.outputs.begin(), image.outputs.end(),
                                                                            [](const MadeImage::Output& output) {
                                                                                return output.bytes.isEmpty();
                                                                            });
                                                  });
}

OutputPlacing::Staged stageBytes(const QString& folder, const MadeImage& image, const MadeImage::Output& output,
                                 QString* failure)
{
    return {OutputPlacing::stageBytes(folder, output.bytes, failure), image.baseName, image.extension};
}

BatchResize::Result run(const QStringList& paths, const QString& folder, const WorkerJob& job, const Stage& stage)
{
    BatchResize::Result result;
    // The pixels are made in worker processes where they can be started: within one process
    // the pixel library's objects take turns on shared locks, which left half the cores idle on
    // lists of small photos. Writing, naming and reporting stay here.
    BatchWorkers workers(BatchEngine::workerCount(), job);
    const std::function<ItemResult(int)> work = [&](int i) {
        const MadeImage image = madeBy(workers, job, paths[i]);
        ItemResult item{image.skipped, {}, {}, image.notPlanned};
        for (const MadeImage::Output& output : image.outputs) {
            // Pixels that could not be read leave `failure` empty: the source's own state says why.
            QString failure = output.failure;
            item.staged.push_back(output.bytes.isEmpty() ? OutputPlacing::Staged{} : stage(paths[i], image, output, &failure));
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
    BatchEngine::forEachInOrder(int(paths.size()), inFlightForWorkers(), work, commit);
    return result;
}

BatchResize::Result run(const QStringList& paths, const QString& folder, const WorkerJob& job)
{
    return run(paths, folder, job,
               [&folder](const QString&, const MadeImage& image, const MadeImage::Output& output, QString* failure) {
                   return stageBytes(folder, image, output, failure);
               });
}

} // namespace WorkerRun
