// What a batch crop does to one image: the part of a run that its workers do.

#include "BatchCrop.h"

#include "CropAlignment.h"
#include "FailureReason.h"
#include "ImagingFailure.h"

#include <QFileInfo>
#include <cmath>

namespace BatchCrop {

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

namespace {

QByteArray cropped(const BatchSource::Source& source, const Request& request, QString* failure)
{
    const Size size = source.size;
    const Rect r = getImgRectForImgSize_cropFrameSize_alignment(size, frameFor(request, size), request.alignment);
    if (r.minX() < 0 || r.minY() < 0 || r.maxX() > size.width || r.maxY() > size.height) {
        *failure = QStringLiteral("it is smaller than the crop frame");
        return {};
    }
    // Whole pixels, the frame's corner rounded as a half pixel rounds up; y counts up from the
    // bottom, so the top row is what lies above the frame.
    const int left = int(std::lround(r.minX()));
    const int width = int(std::lround(r.width()));
    const int height = int(std::lround(r.height()));
    const int top = int(size.height) - int(std::lround(r.minY())) - height;
    const std::string operation = "Cropping " + source.path.toStdString();
    return guardImaging(operation.c_str(), QByteArray(), [&] {
        const vips::VImage pixels = BatchSource::uprightPixels(source).extract_area(left, top, width, height);
        return BatchSource::encode(source, BatchSource::inSrgb(pixels, source.nonSrgbProfile), failure);
    });
}

} // namespace

MadeImage cropImage(const QString& path, const std::optional<BatchSource::Source>& source, const Request& request)
{
    MadeImage image;
    if (!source) {
        image.notPlanned << FailureReason::forSource(path);
        return image;
    }
    const QFileInfo name(source->outputName);
    image.baseName = name.completeBaseName();
    image.extension = name.suffix();
    MadeImage::Output output;
    output.bytes = cropped(*source, request, &output.failure);
    image.outputs.push_back(output);
    return image;
}

} // namespace BatchCrop
