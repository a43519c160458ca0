#include "ImageView.h"

#include "ImagePicture.h"
#include "Dispatch.h"
#include "Log.h"
#include "QtGeometry.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <algorithm>

float displayScaleForSize(Size size, const Rect& cell)
{
    if (!(size.width >= 1) || !(size.height >= 1))
        return 0;
    return float(std::min({cell.width() / size.width, cell.height() / size.height, 1.0}));
}

namespace {

// No screen shows more than this many pixels of a side; a bigger photo is drawn from a copy
// scaled down once, so a repaint never has to scale fifty megapixels.
constexpr int largestShownSide = 4096;

} // namespace

QImage ImageView::previewOf(const Image& image)
{
    return screenPictureOf(image, largestShownSide);
}

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::setImage(std::shared_ptr<Image> image, QImage picture)
{
    image_ = std::move(image);
    picture_ = !picture.isNull() || !image_ ? std::move(picture) : previewOf(*image_);
    shown_ = {};
    update();
}

void ImageView::setImageWithInterimPicture(std::shared_ptr<Image> image, QImage interim)
{
    const Size pixels = image ? image->pixelSize() : Size{};
    // Without an interim picture the image's own is made whatever its size, as on opening.
    const bool makeFine = image && (interim.isNull() || (std::max(pixels.width, pixels.height) <= largestShownSide
                                                         && interim.width() + 1 < pixels.width));
    image_ = image;
    picture_ = std::move(interim);
    shown_ = {};
    update();
    if (!makeFine)
        return;
    QPointer<ImageView> self(this);
    dispatch::globalAsync(dispatch::Priority::High, [self, image] {
        QImage fine = previewOf(*image);
        dispatch::mainAsync(qApp, [self, image, fine = std::move(fine)] {
            if (!self || self->image_ != image)
                return;
            if (fine.isNull()) {
                if (self->picture_.isNull()) {
                    self->image_ = nullptr;
                    Q_EMIT self->imageUnreadable();
                }
                return;
            }
            self->picture_ = fine;
            self->shown_ = {};
            self->update();
        });
    });
}

Rect ImageView::imageRect() const
{
    if (!image_)
        return {};
    const Rect bounds{0, 0, double(width()), double(height())};
    const float scale = displayScaleForSize(image_->size(), bounds);
    const double w = image_->size().width * scale;
    const double h = image_->size().height * scale;
    return {bounds.width() / 2 - w / 2, bounds.height() / 2 - h / 2, w, h};
}

void ImageView::paintEvent(QPaintEvent*)
{
    const Rect target = imageRect();
    if (picture_.isNull() || target.isEmpty())
        return;
    const QRectF area = toQtRect(target, height());
    const QSize devicePixels = (area.size() * devicePixelRatioF()).toSize();
    // Scaled once per size; repaints while the crop frame moves only copy pixels.
    if (shown_.size() != devicePixels) {
        shown_ = QPixmap::fromImage(picture_.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        shown_.setDevicePixelRatio(devicePixelRatioF());
    }
    QPainter painter(this);
    painter.drawPixmap(area.topLeft(), shown_);
}
