#include "EditorTransforms.h"

#include "FilterImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

namespace EditorTransforms {

namespace {

// The most pixels one rendering may hold; a larger crop would only fail later, when shown.
constexpr double kLargestPixels = double(1 << 29);

// The bitmap of an image the chain can start from: at least one pixel and one point each way.
std::shared_ptr<Bitmap> sourceBitmap(const std::shared_ptr<Image>& img)
{
    std::shared_ptr<Bitmap> bitmap = img ? img->firstBitmap() : nullptr;
    const bool usable = bitmap && bitmap->pixelsWide() >= 1 && bitmap->pixelsHigh() >= 1 && img->size().width >= 1
                        && img->size().height >= 1;
    return usable ? bitmap : nullptr;
}

// An image whose pixels the pipeline makes the first time they are used, shown or encoded. They
// are kept from then on and the pipeline, with the images it reads, is let go: a chain of edits
// is computed once, not again at every use.
std::shared_ptr<Image> lazyImage(std::function<FilterImage()> pipeline, Size pixelSize, Size pointSize, bool opaque)
{
    struct Rendering {
        std::mutex mutex;
        std::function<FilterImage()> pipeline;
        vips::VImage pixels;
    };
    auto rendering = std::make_shared<Rendering>();
    rendering->pipeline = std::move(pipeline);
    auto source = [rendering, pointSize] {
        std::lock_guard lock(rendering->mutex);
        if (rendering->pixels.is_null()) {
            const std::shared_ptr<Bitmap> rendered = rendering->pipeline().render(pointSize);
            if (!rendered)
                throw vips::VError("the edited image could not be rendered");
            rendering->pixels = rendered->pixels();
            rendering->pipeline = nullptr;
        }
        return rendering->pixels;
    };
    auto bitmap = Bitmap::deferred(std::move(source), pixelSize, pointSize, opaque);
    return std::make_shared<Image>(pointSize, std::vector{std::move(bitmap)});
}

// The picture's own pixels under a frame. At a small display scale a frame's edge can round a
// few pixels past the picture: such a rectangle is moved back inside, keeping the size the frame
// was given, and only one larger than the picture is cut to it. No pixel is ever made up.
Rect insidePicture(const Rect& r, Size picture)
{
    const double width = std::min(r.width(), picture.width);
    const double height = std::min(r.height(), picture.height);
    return {std::clamp(r.minX(), 0.0, picture.width - width), std::clamp(r.minY(), 0.0, picture.height - height), width,
            height};
}

} // namespace

AffineTransform quarterTurn(Size pixelSize, bool clockwise)
{
    return clockwise ? AffineTransform{0, -1, 1, 0, 0, pixelSize.width} : AffineTransform{0, 1, -1, 0, pixelSize.height, 0};
}

std::shared_ptr<Image> rotateImg_by90degreesClockwise(const std::shared_ptr<Image>& img, bool clockwise)
{
    const std::shared_ptr<Bitmap> bitmap = sourceBitmap(img);
    if (!bitmap)
        return nullptr;
    const Size pixels = bitmap->pixelSize();
    const Size points = img->size();
    const AffineTransform turn = quarterTurn(pixels, clockwise);
    auto pipeline = [bitmap, turn] {
        // A quarter turn reads its source out of order, which a file decoded as it streams cannot
        // serve: the source is held whole first (no copy when it already is in memory).
        Bitmap whole(bitmap->pixelsForOnePass().copy_memory(), bitmap->size());
        whole.setOpaque(bitmap->isOpaque());
        return FilterImage::fromBitmap(whole).transformed(turn);
    };
    return lazyImage(pipeline, {pixels.height, pixels.width}, {points.height, points.width}, bitmap->isOpaque());
}

std::shared_ptr<Image> cropImage_toRect(const std::shared_ptr<Image>& img, const Rect& rect)
{
    const std::shared_ptr<Bitmap> bitmap = sourceBitmap(img);
    if (!bitmap)
        return nullptr;
    const float k = float(bitmap->pixelsWide()) / float(img->size().width);
    const Rect framed(std::lroundf(float(rect.minX()) * k), std::lroundf(float(rect.minY()) * k),
                      std::lroundf(float(rect.width()) * k), std::lroundf(float(rect.height()) * k));
    const Rect pixelRect = insidePicture(framed, bitmap->pixelSize());
    const Size points{double(std::min(std::lroundf(float(rect.width())), std::lroundf(float(img->size().width)))),
                      double(std::min(std::lroundf(float(rect.height())), std::lroundf(float(img->size().height))))};
    if (pixelRect.width() < 1 || pixelRect.height() < 1 || points.width < 1 || points.height < 1
        || pixelRect.width() * pixelRect.height() > kLargestPixels)
        return nullptr;
    auto pipeline = [bitmap, pixelRect] {
        // Rows are read in order, so a loaded file streams through.
        return FilterImage::fromBitmapForOnePass(*bitmap)
            .cropped(pixelRect)
            .transformed(AffineTransform::translation(-pixelRect.minX(), -pixelRect.minY()));
    };
    return lazyImage(pipeline, pixelRect.size, points, bitmap->isOpaque());
}

Rect imageRectForCropFrame(const Rect& cropFrame, const Rect& imageRectInView, double displayScale)
{
    const double s = displayScale;
    return {(cropFrame.minX() - imageRectInView.minX()) / s, (cropFrame.minY() - imageRectInView.minY()) / s,
            cropFrame.width() / s, cropFrame.height() / s};
}

std::shared_ptr<Image> revertedImage(const QString& sourcePath)
{
    return Image::fromFile(sourcePath);
}

} // namespace EditorTransforms
