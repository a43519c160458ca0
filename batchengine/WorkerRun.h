#pragma once
// A run over a list whose images are made by the batch workers, one image per worker at a time:
// each image's outputs are staged in the folder as they come, then placed under free names there
// in list order. Resize, convert, crop and the PDF per image all run this way.

#include "BatchEngine.h"
#include "BatchResize.h"
#include "BatchWorkers.h"
#include "MadeImage.h"
#include "OutputPlacing.h"
#include "WorkerJob.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace WorkerRun {

// One output of the image at the path staged for the folder; an empty path when it could not be,
// why then in `failure`.
using Stage = std::function<OutputPlacing::Staged(const QString& path, const MadeImage& image,
                                                  const MadeImage::Output& output, QString* failure)>;
// The output's bytes as they are, under the name the image asks for.
OutputPlacing::Staged stageBytes(const QString& folder, const MadeImage& image, const MadeImage::Output& output,
                                 QString* failure);

// The images the workers made of the list, placed in the folder; resize's skipped images named.
BatchResize::Result run(const QStringList& paths, const QString& folder, const WorkerJob& job, const Stage& stage);
BatchResize::Result run(const QStringList& paths, const QString& folder, const WorkerJob& job);

// The image as one of the workers made it; made in this process when no worker can take it.
MadeImage madeBy(BatchWorkers& workers, const WorkerJob& job, const QString& path);

// Makes each image of the list in one of at most `workerCount` workers; `take` turns it into what
// `use` gets, on the thread that waited for it, side by side with the others, and `use` gets them
// in list order on the calling thread. Twice the workers are in flight, so that one whose image is
// done starts the next while `use` takes the one before.
template <typename Taken>
void forEachMade(const QStringList& paths, const WorkerJob& job, int workerCount,
                 const std::function<Taken(int, MadeImage&&)>& take, const std::function<void(int, Taken&&)>& use)
{
    BatchWorkers workers(workerCount, job);
    const std::function<Taken(int)> make = [&](int i) { return take(i, madeBy(workers, job, paths[i])); };
    BatchEngine::forEachInOrder(int(paths.size()), 2 * workerCount, make, use);
}

} // namespace WorkerRun
