#include "BatchCrop.h"

#include "BatchEngine.h"
#include "OutputPlacing.h"
#include "BatchSource.h"
#include "SourceNames.h"
#include "CropAlignment.h"
#include "ImagingFailure.h"
#include "TextFieldValue.h"
#include "UtilsImageInfo.h"

#include <cmath>
#include <QFileInfo>

namespace BatchCrop {

namespace {

// Each crop holds one image's pixels while it is encoded, so only a few run at once.
constexpr int maxImagesDecodedAtOnce = 4;

struct Cropped {
    OutputPlacing::Staged staged;
    QString failure;
};

} // namespace

long givenSide(const QString& text)
{
    const long value = textFieldIntegerValue(text);
    return value > 0 ? value : 0;
}

QString givenSideText(const QString& text)
{
    return givenSide(text) > 0 ? text : QString();
}

Rect getImgRectForImgSize_cropFrameSize_alignment(Size img, Size frame, int alignment)
{
    const double w = frame.width;
    const double h = frame.height;
    switch (alignment) {
    case CropAlignBottomLeft: return {0, 0, w, h};
    case CropAlignBottomRight: return {img.width - w, 0, w, h};
    case CropAlignTopLeft: return {0, img.height - h, w, h};
    case CropAlignTopRight: return {img.width - w, img.height - h, w, h};
    default: return {(img.width - w) * 0.5, (img.height - h) * 0.5, w, h};
    }
}

Size frameFor(const Request& request, Size imgSize)
{
    return {request.width > 0 ? double(request.width) : imgSize.width,
            request.height > 0 ? double(request.height) : imgSize.height};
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

QString stageCropped(const BatchSource::Source& source, const QString& folder, const Request& request,
                     QString* failure)
{
    const auto fail = [&](const char* reason) {
        if (failure)
            *failure = QString::fromUtf8(reason);
        return QString();
    };
    const Size size = source.size;
    const Rect r = getImgRectForImgSize_cropFrameSize_alignment(size, frameFor(request, size), request.alignment);
    if (r.minX() < 0 || r.minY() < 0 || r.maxX() > size.width || r.maxY() > size.height)
        return fail("it is smaller than the crop frame");
    // Whole pixels, the frame's corner rounded as a half pixel rounds up; y counts up from the
    // bottom, so the top row is what lies above the frame.
    const int left = int(std::lround(r.minX()));
    const int width = int(std::lround(r.width()));
    const int height = int(std::lround(r.height()));
    const int top = int(size.height) - int(std::lround(r.minY())) - height;
    const std::string operation = "Cropping " + source.path.toStdString();
    const QByteArray bytes = guardImaging(operation.c_str(), QByteArray(), [&] {
        const vips::VImage pixels = BatchSource::uprightPixels(source).extract_area(left, top, width, height);
        return BatchSource::encode(source, BatchSource::inSrgb(pixels, source.nonSrgbProfile), failure);
    });
    // Pixels that could not be read leave `failure` empty: the source's own state says why.
    return bytes.isEmpty() ? QString() : OutputPlacing::stageBytes(folder, bytes, failure);
}

BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request)
{
    BatchOutcome outcome;
    const std::function<Cropped(int)> work = [&](int i) {
        return BatchEngine::withOwnFailure<Cropped>(
            [&] {
                Cropped cropped;
                if (const std::optional<BatchSource::Source> source = BatchSource::read(paths[i])) {
                    const QFileInfo name(source->outputName);
                    cropped.staged = {stageCropped(*source, folder, request, &cropped.failure), name.completeBaseName(),
                                      name.suffix()};
                }
                return cropped;
            },
            [](const Cropped& cropped) { return cropped.staged.path.isEmpty(); });
    };
    const std::function<void(int, Cropped&&)> commit = [&](int i, Cropped&& cropped) {
        // An image without a crop result leaves no file, not even an empty one.
        QString failure = cropped.failure;
        const QString path = cropped.staged.path.isEmpty() ? QString() : OutputPlacing::place(cropped.staged, folder, &failure);
        if (!path.isEmpty())
            outcome.written << path;
        else
            outcome.failures << BatchFailure{paths[i], FailureReason::orForSource(failure, paths[i])};
    };
    BatchEngine::forEachInOrder(int(paths.size()), maxImagesDecodedAtOnce, work, commit);
    return outcome;
}

} // namespace BatchCrop
