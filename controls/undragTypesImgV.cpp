/*
 * Paints a template image as a silhouette in the palette's text colour, fitted and centred in the
 * widget, while mouse events and drags pass to whatever lies beneath.
 */
#include "undragTypesImgV.h"

#include <QPainter>

undragTypesImgV::undragTypesImgV(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAcceptDrops(false);
}

void undragTypesImgV::setTemplateImage(const QImage& image)
{
    image_ = image;
    update();
}

void undragTypesImgV::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    // The SourceIn fill keeps each pixel's alpha and replaces its colour, so only the image's
    // shape survives.
    QImage tinted = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), palette().windowText());
    }
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio).boundedTo(size());
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, tinted);
}
