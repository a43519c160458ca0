/*
 * Builds the dark crop area and fills it. The image view goes into a padded layout, and the crop
 * view is stacked above it and wired to the delegate. Two helpers size the image view and report
 * its pixel size.
 */
#include "CropImageArea.h"

#include "CropFrameGeometry.h"
#include "CropSuper.h"
#include "CropView.h"
#include "ImageView.h"
#include "Utils.h"
#include "WidgetFrames.h"

#include <QLineEdit>

#include <QVBoxLayout>

namespace {

// Room around the image view inside the area, so the crop frame's handles fit.
constexpr int imageAreaPadding = 12;

} // namespace

void setUpCropImageArea(CropSuper* area, ImageView* image, CropView* cropView, CropViewDelegate* delegate)
{
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(imageAreaPadding, imageAreaPadding, imageAreaPadding, imageAreaPadding);
    layout->addWidget(image);
    // Raised above its siblings, so the crop frame is drawn over the image and takes the drags
    // there.
    cropView->raise();
    area->setCropV(cropView);
    cropView->setDelegate(delegate);
    // Without auto-fill, the palette's Window colour would not be painted behind the image.
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, QColor(0x3a, 0x3b, 0x3e));
    area->setPalette(palette);
}

void placeImageViewToFit(ImageView* image)
{
    const Size pixels = Utils::pixelSizeForImg(image->image());
    const Rect area = boundsOf(image->parentWidget());
    setFrameInParent(image, CropFrameGeometry::imageViewFrameToFit(pixels, Utils::dpiForWindow(image->window()), area));
}

void writePixelSizeIntoFields(const ImageView* image, QLineEdit* widthField, QLineEdit* heightField)
{
    const Size pixels = Utils::pixelSizeForImg(image->image());
    // An image that cannot be measured leaves the fields as they were.
    if (pixels.width < 1 || pixels.height < 1)
        return;
    widthField->setText(QString::number(long(pixels.width)));
    heightField->setText(QString::number(long(pixels.height)));
}
