#pragma once
// Shows one image, scaled down proportionally to fit and centred, never larger than its point
// size. It holds the image it shows and takes no mouse events, so presses reach the view below.

#include "Geometry.h"
#include "Image.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>

class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    std::shared_ptr<Image> image() const { return image_; }
    // `picture` is what previewOf() gives for the image, made beforehand off the main thread;
    // without it the view makes it itself.
    void setImage(std::shared_ptr<Image> image, QImage picture = {});
    // For a change made on the screen picture alone (a turn, a crop): `interim` is shown at once,
    // and when it is coarser than the image's own picture, or null, that picture is made off the
    // main thread and takes its place if the image is still the one shown. An image too large to
    // be held whole keeps the interim picture, so its full-size pixels are not made for the screen.
    // Given no interim picture, an image whose pixels turn out unreadable leaves the view empty,
    // and imageUnreadable() tells so.
    void setImageWithInterimPicture(std::shared_ptr<Image> image, QImage interim);
    const QImage& picture() const { return picture_; }

    // The image as the view draws it: premultiplied, and scaled down once when it is bigger than
    // any screen. Decodes the image when it was not yet; null when that fails.
    static QImage previewOf(const Image& image);

    // The rectangle the image is drawn in, in this view's coordinates (y up); empty without an
    // image or when a side of it is under one point.
    Rect imageRect() const;

Q_SIGNALS:
    void imageUnreadable();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<Image> image_;
    QImage picture_;
    QPixmap shown_;
};

// The scale that fits `size` into `cell` without enlarging it: 0 when a side is under 1.
float displayScaleForSize(Size size, const Rect& cell);
