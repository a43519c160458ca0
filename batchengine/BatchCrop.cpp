#include "BatchCrop.h"

#include "WorkerRun.h"
#include "SourceNames.h"
#include "TextFieldValue.h"
#include "UtilsImageInfo.h"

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
    QStringList tooSmall;
    for (const QString& path : paths) {
        // An image that cannot be measured is not called too small: the run names it with its
        // true reason (missing, unreadable, …).
        if (!SourceNames::isTrueName(path))
            continue;
        const Size size = Utils::imgDimenssionsWithImageIOFromPath(path);
        const Rect rect = getImgRectForImgSize_cropFrameSize_alignment(size, frameFor(request, size), request.alignment);
        if (size.width >= 1 && size.height >= 1 && (size.width < rect.width() || size.height < rect.height()))
            tooSmall << path;
    }
    return tooSmall;
}

BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request)
{
    return WorkerRun::run(paths, folder, {WorkerJob::Kind::Crop, {}, {}, request});
}

} // namespace BatchCrop
