/*
 * Runs the operation the job's kind names on the image at the path, then stamps the result with
 * the source's size when its header was read. Measure makes nothing, so its image carries only
 * that size.
 */
#include "WorkerJob.h"

namespace {

MadeImage made(const WorkerJob& job, const QString& path, const std::optional<BatchSource::Source>& source)
{
    switch (job.kind) {
    case WorkerJob::Kind::Resize: return BatchResize::resizeImage(path, source, job.resize);
    case WorkerJob::Kind::Convert: return BatchConvert::convertImage(path, source, job.convert);
    case WorkerJob::Kind::Crop: return BatchCrop::cropImage(path, source, job.crop);
    case WorkerJob::Kind::PdfPage: return BatchConvert::pdfPage(path, source);
    case WorkerJob::Kind::Measure: return {};
    }
    // A kind outside the five named ones falls through the switch to an empty image.
    return {};
}

} // namespace

MadeImage makeImage(const WorkerJob& job, const QString& path, const std::optional<BatchSource::Source>& source)
{
    MadeImage image = made(job, path, source);
    if (source)
        image.sourceSize = source->size;
    return image;
}
