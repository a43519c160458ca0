#pragma once
// A run over a list whose images are made by the batch workers, one image per worker at a time:
// each image's outputs are staged in the folder as they come, then placed under free names there
// in list order. Resize, convert, crop and the PDF per image all run this way.

#include "BatchResize.h"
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

// Makes each image of the list in one of at most `workers` workers and hands it to `use` in list
// order on the calling thread; an image no worker can take is made in this process.
void forEachMade(const QStringList& paths, const WorkerJob& job, int workers,
                 const std::function<void(int, MadeImage&&)>& use);

} // namespace WorkerRun
