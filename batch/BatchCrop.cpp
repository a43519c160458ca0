/*
 * Crops a list of images to one frame size for a batch run. A Request gives the frame, with 0 for
 * an image's own side, and an alignment. frameFor and getImgRectForImgSize_cropFrameSize_alignment
 * turn it into a pixel rectangle, which tooSmallPaths checks ahead of a run and stageCropped
 * applies per image. run lets BatchEngine stage crops up to four at once, then commits them in
 * list order, placing each staged file under a free name in the folder or recording why it was not
 * written.
 */
#include "BatchCrop.h"

#include "BatchEngine.h"
#include "BatchFiles.h"
#include "EditorNames.h"
#include "EditorTransforms.h"
#include "Image.h"
#include "ImagingFailure.h"
#include "TextFieldValue.h"
#include "Utils.h"

#include <QFileInfo>

namespace BatchCrop {

namespace {

// Each crop holds one image's pixels while it is encoded, so only a few run at once.
constexpr int maxImagesDecodedAtOnce = 4;

} // namespace

long givenSide(const QString& text)
{
    const long value = textFieldIntegerValue(text);
    // Any value of 0 or below becomes 0, which stands for the image's own side.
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
    // Origin at bottom left: for a 1000 × 800 image and a 400 × 300 frame, bottom right starts at
    // x 600, y 0, and the default case centres it at x 300, y 250.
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
        const Size size = Utils::imgDimenssionsWithImageIOFromPath(path);
        const Rect rect = getImgRectForImgSize_cropFrameSize_alignment(size, frameFor(request, size), request.alignment);
        // An unreadable image measures 0 × 0 and has nothing to crop, whatever the frame.
        if (size.width < 1 || size.height < 1 || size.width < rect.width() || size.height < rect.height())
            tooSmall << path;
    }
    return tooSmall;
}

QString stageCropped(const QString& source, const QString& folder, const Request& request, QString* failure)
{
    const std::string operation = "Cropping " + source.toStdString();
    return guardImaging(operation.c_str(), QString(), [&]() -> QString {
        const std::shared_ptr<Image> image = Image::fromFile(source);
        if (!image)
            return {};
        const Size pixels = image->pixelSize();
        const Size points = image->size();
        // No pixels or no points: there is no scale between them to crop by.
        if (pixels.width < 1 || pixels.height < 1 || points.width < 1 || points.height < 1)
            return {};
        const Rect r = getImgRectForImgSize_cropFrameSize_alignment(pixels, frameFor(request, pixels), request.alignment);
        // A frame larger than the image gives a negative origin or an edge past the image, so
        // nothing is cropped.
        if (r.minX() < 0 || r.minY() < 0 || r.maxX() > pixels.width || r.maxY() > pixels.height)
            return {};
        // The rectangle is in pixels but is handed over in points: for an image 2000 pixels and
        // 1000 points wide, p is 2, so a 400-pixel-wide crop becomes 200 points.
        const float p = float(pixels.width / points.width);
        const float q = float(pixels.height / points.height);
        const std::shared_ptr<Image> cropped = EditorTransforms::cropImage_toRect(
            image, {r.minX() / p, r.minY() / q, r.width() / p, r.height() / q});
        if (!cropped)
            return {};
        return BatchFiles::stageBytes(
            folder, Utils::convertImg_toType_compressedBy(cropped, Utils::getImageFileTypeFromPath(source), 1.0f), failure);
    });
}

BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request)
{
    BatchOutcome outcome;
    using Item = std::pair<BatchFiles::Staged, QString>;  // the staged crop, or why there is none
    const std::function<Item(int)> work = [&](int i) {
        const QFileInfo info(paths[i]);
        QString failure;
        BatchFiles::Staged staged{stageCropped(paths[i], folder, request, &failure), info.completeBaseName(), info.suffix()};
        return Item{staged, failure};
    };
    const std::function<void(int, Item&&)> commit = [&](int i, Item&& item) {
        // An image without a crop result leaves no file, not even an empty one.
        QString failure = item.second;
        // A staging failure keeps its reason in failure; place is tried only for a staged file,
        // and if it fails it replaces that reason with its own.
        const QString path = item.first.path.isEmpty() ? QString() : BatchFiles::place(item.first, folder, &failure);
        if (!path.isEmpty())
            outcome.written << path;
        else
            outcome.failures << BatchFailure{paths[i], BatchReason::orForSource(failure, paths[i])};
    };
    BatchEngine::forEachInOrder(int(paths.size()), maxImagesDecodedAtOnce, work, commit);
    return outcome;
}

} // namespace BatchCrop
