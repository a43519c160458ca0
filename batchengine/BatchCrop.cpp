#include "BatchCrop.h"

#include "BatchEngine.h"
#include "SourceNames.h"
#include "TextFieldValue.h"
#include "WorkerRun.h"

#include <QFileInfo>

namespace BatchCrop {

long givenSide(const QString& text)
{
    const long value = textFieldIntegerValue(text);
    return value > 0 ? value : 0;
}

QString givenSideText(const QString& text)
{
    return givenSide(text) > 0 ? text : QString();
}

QStringList tooSmallPaths(const QStringList& paths, const Request& request)
{
    // An image that cannot be measured, or not within its deadline, is not called too small: the
    // run names it with its true reason (missing, unreadable, took too long, …).
    QStringList measurable;
    for (const QString& path : paths)
        if (SourceNames::isTrueName(path))
            measurable << path;
    QStringList tooSmall;
    // Measured in the workers, as a run reads: a header on a stalled network folder costs its
    // deadline, never the caller's thread for good.
    WorkerRun::forEachMade<Size>(
        measurable, {WorkerJob::Kind::Measure, {}, {}, {}}, BatchEngine::workerCount(),
        [](int, MadeImage&& image) { return image.sourceSize; },
        [&](int i, Size&& size) {
            const Rect rect = getImgRectForImgSize_cropFrameSize_alignment(size, frameFor(request, size), request.alignment);
            if (size.width >= 1 && size.height >= 1 && (size.width < rect.width() || size.height < rect.height()))
                tooSmall << measurable[i];
        });
    return tooSmall;
}

BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request)
{
    return WorkerRun::run(paths, folder, {WorkerJob::Kind::Crop, {}, {}, request});
}

} // namespace BatchCrop
