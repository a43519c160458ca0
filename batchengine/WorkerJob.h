#pragma once
// What a batch run asks of each image of its list, and the making itself: the same in a worker
// process and, where none can be started, in the run's own.

#include "BatchConvert.h"
#include "BatchCrop.h"
#include "BatchResize.h"
#include "BatchSource.h"
#include "MadeImage.h"

#include <QString>
#include <optional>

struct WorkerJob {
    // Measure reads the header alone: the image's size, for crop's check of the images too small.
    enum class Kind : quint8 { Resize, Convert, Crop, PdfPage, Measure };
    Kind kind = Kind::Resize;
    BatchResize::Request resize;    // for Resize
    BatchConvert::Request convert;  // for Convert
    BatchCrop::Request crop;        // for Crop
};

// The image made as the job asks, from its header read already (nothing when it could not be),
// with the source's size.
MadeImage makeImage(const WorkerJob& job, const QString& path, const std::optional<BatchSource::Source>& source);
