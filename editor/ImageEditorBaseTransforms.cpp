// The editor's own changes to the image (quarter turns, the crop, the revert), its keys, and the
// end of its window. The screen follows from the small screen picture: a turn or crop of a large
// photo changes only that picture on the main thread, and the full-size pixels stay a lazy
// result that is computed when an output is written.

#include "ImageEditorBase.h"

#include "AKPaintView.h"
#include "CropView.h"
#include "EditorTransforms.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "JMModalOverlay.h"
#include "Popover.h"
#include "SegmentedControl.h"
#include "TextFieldValue.h"
#include "Utils.h"
#include "WidgetFrames.h"
#include "EditorOutlets.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTransform>
#include <cmath>

namespace {

// Keys are matched by what they mean (Qt's logical keys, Ctrl standing for the command key), not by
// where they sit: with any keyboard layout, Ctrl+Z is the key that types Z.
bool isCommand(const QKeyEvent* event, Qt::Key key)
{
    return event->key() == key && (event->modifiers() & Qt::ControlModifier);
}

bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The part of the screen picture that shows `rect`, given in the image's points (y up).
QImage pictureOfRect(const QImage& picture, Size imagePoints, const Rect& rect)
{
    const double q = picture.width() / imagePoints.width;
    const QRectF area(rect.minX() * q, (imagePoints.height - rect.maxY()) * q, rect.width() * q, rect.height() * q);
    return picture.copy(area.toRect().intersected(picture.rect()));
}

} // namespace

void ImageEditorBase::connectTransformControls()
{
    connect(ui->rotateRightBtn, &QAbstractButton::clicked, this, &ImageEditorBase::rotateBy90right);
    connect(ui->rotateLeftBtn, &QAbstractButton::clicked, this, &ImageEditorBase::rotateBy90Left);
    connect(ui->cropBtn, &QAbstractButton::clicked, this, &ImageEditorBase::cropImage);
    connect(ui->revertBtn, &QAbstractButton::clicked, this, &ImageEditorBase::revertCropChanges);
    for (QLineEdit* field : {ui->cropSizeWidthTF, ui->cropSizeHeightTF, ui->resizeWTxtFld, ui->resizeHtxtFld,
                             ui->brusSizeLbl, ui->frameToSaveWidthTxtfld, ui->frameToSaveHeightTxtfld})
        field->installEventFilter(this);
    ui->shareImgVC->installEventFilter(this);
}

// Rotate, crop, revert.

void ImageEditorBase::rotate(bool clockwise)
{
    ImageView* view = ui->imgToRotateOrCrop;
    std::shared_ptr<Image> rotated = EditorTransforms::rotateImg_by90degreesClockwise(view->image(), clockwise);
    if (!rotated)
        return;
    view->setImageWithInterimPicture(rotated, view->picture().transformed(QTransform().rotate(clockwise ? 90 : -90)));
    swapvaluesImgWH();
    paintView()->rotate90Clockwise(clockwise);
    makeCropViewFitImgBounds();
}

void ImageEditorBase::rotateBy90right()
{
    rotate(true);
}

void ImageEditorBase::rotateBy90Left()
{
    rotate(false);
}

void ImageEditorBase::cropImage()
{

    ImageView* view = ui->imgToRotateOrCrop;
    CropView* cropView = ui->imgCropView;
    const std::shared_ptr<Image> image = view->image();
    if (!image)
        return;
    const Rect crop = cropView->cropFrameInParent();
    const Rect inView = convertRect(crop, cropView->parentWidget(), view);
    const float scale = getScaleForRealImgSize_incell(image->size(), boundsOf(view));
    if (!(scale > 0))
        return;
    const Rect rect = EditorTransforms::imageRectForCropFrame(inView, getImgRectInsideImgView(), scale);
    std::shared_ptr<Image> cropped = EditorTransforms::cropImage_toRect(image, rect);
    // No image to show: the picture and the drawing stay as they are.
    if (!cropped)
        return;
    paintView()->refreshWithCropFrame(convertRect(crop, cropView->parentWidget(), paintView()));
    view->setImageWithInterimPicture(cropped, pictureOfRect(view->picture(), image->size(), rect));
    makeCropViewFitImgBounds();
    updateCropSizeValues();
}

void ImageEditorBase::revertCropChanges()
{
    std::shared_ptr<Image> reverted = EditorTransforms::revertedImage(sourcePath());
    // The source file went away: what is on screen is all that is left of it, so it stays.
    if (!reverted)
        return;
    ui->imgToRotateOrCrop->setImageWithInterimPicture(reverted, {});
    makeCropViewFitImgBounds();
    if (revertClearsDrawing())
        cleanEverythingDrawn();
    updateCropSizeValues();
}

// Keys.

void ImageEditorBase::keyPressEvent(QKeyEvent* event)
{
    keyDown(event);
}

void ImageEditorBase::eventHappened(QKeyEvent* event)
{
    keyDown(event);
}

void ImageEditorBase::keyDown(QKeyEvent* event)
{

    CropView* cropView = ui->imgCropView;
    Point move;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ui->cropVisblSwitch->isOn() && !resizeimgPopover_->isShown())
            cropImage();
        break;
    case Qt::Key_Left: move = {-1, 0}; break;
    case Qt::Key_Right: move = {1, 0}; break;
    case Qt::Key_Down: move = {0, -1}; break;
    case Qt::Key_Up: move = {0, 1}; break;
    default: break;
    }
    if (move.x != 0 || move.y != 0) {
        Rect frame = cropView->frame();
        frame.origin = {frame.origin.x + move.x, frame.origin.y + move.y};
        cropView->setFrame(cropView->ensureInsideBoundsFrame(frame));
    }

    if (isCommand(event, Qt::Key_W)) {
        closeVisibleModalOverlay();
        if (resizeimgPopover_->isShown())
            resizeimgPopover_->close();
        closeRequested();
    }
    if (isCommand(event, Qt::Key_Z))
        revertCropChanges();
    if (isCommand(event, Qt::Key_Left) && !offersCropAlone())
        rotateBy90Left();
    if (isCommand(event, Qt::Key_Right) && !offersCropAlone())
        rotateBy90right();
    if (isCommand(event, Qt::Key_S) && !resizeimgPopover_->isShown())
        saveCropRotateResult();
    if (isCommand(event, Qt::Key_R) && !offersCropAlone())
        showResizePopOver(ui->resizeImBtn);
    event->accept();
}

bool ImageEditorBase::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress)
        return control_textView_doCommandBySelector(field, static_cast<QKeyEvent*>(event));
    // The share panel's modal session keeps keys from the window: its close key is taken on the way.
    if (watched == ui->shareImgVC && event->type() == QEvent::KeyPress
        && isCommand(static_cast<QKeyEvent*>(event), Qt::Key_W)) {
        keyDown(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ImageEditorBase::control_textView_doCommandBySelector(QLineEdit* field, QKeyEvent* event)
{
    if (isReturn(event)) {
        // A new preset's size is typed for the preset alone: Return there never crops the image.
        const bool presetField = field == ui->frameToSaveWidthTxtfld || field == ui->frameToSaveHeightTxtfld;
        if (!presetField && resizeimgPopover_->isShown())
            resizeDonePressed();
        else if (!presetField && !ui->cropVisblSwitch->isOn())
            cropImage();
        if (addSizePopOver_->isShown())
            addUserSize();
        // The field still ends its editing, but the key goes no further: the window would crop again.
        static_cast<QObject*>(field)->event(event);
        event->accept();
        return true;
    }
    if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier) {
        stepFieldInFocus(1);
        return true;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        stepFieldInFocus(-1);
        return true;
    }
    if (isCommand(event, Qt::Key_Z)) {
        revertCropChanges();
        return true;
    }
    if (isCommand(event, Qt::Key_W)) {
        closeRequested();
        return true;
    }
    if (isCommand(event, Qt::Key_S) && !resizeimgPopover_->isShown()) {
        saveCropRotateResult();
        return true;
    }
    return false;
}

void ImageEditorBase::stepFieldInFocus(int delta)
{
    const auto value = [](const QLineEdit* field) { return textFieldIntegerValue(field->text()); };
    const auto setValue = [](QLineEdit* field, long v) { field->setText(QString::number(v)); };
    const Size pixels = Utils::pixelSizeForImg(ui->imgToRotateOrCrop->image());
    const bool resizing = resizeimgPopover_->isShown();
    QLineEdit* brush = ui->brusSizeLbl;
    QLineEdit* cropWidth = ui->cropSizeWidthTF;
    QLineEdit* cropHeight = ui->cropSizeHeightTF;

    if (isTextFieldInFocus(brush)) {
        const long next = value(brush) + delta;
        if (next <= ui->brushSizeSlider->maximum() && next >= ui->brushSizeSlider->minimum()) {
            setValue(brush, next);
            textDidChange();
        }
        return;
    }
    for (auto [field, side] : {std::pair{cropWidth, pixels.width}, std::pair{cropHeight, pixels.height}}) {
        if (!isTextFieldInFocus(field))
            continue;
        const long next = value(field) + delta;
        // A side is never stepped below one pixel.
        const bool allowed = delta > 0 ? next <= long(side) && !resizing : next >= 1;
        if (allowed) {
            setValue(field, next);
            textDidChange();
        }
        return;
    }
    for (QLineEdit* field : {ui->resizeWTxtFld, ui->resizeHtxtFld}) {
        if (!isTextFieldInFocus(field))
            continue;
        const long next = value(field) + delta;
        const bool allowed = delta > 0 ? field->text().size() < 5 && resizing : next >= 1;
        if (allowed) {
            setValue(field, next);
            controlTextDidChange();
        }
        return;
    }
}

// Closing.

void ImageEditorBase::clearForClose()
{
    // Nothing the window opened outlives it: its overlay (with its modal session) and pop-overs.
    closeVisibleModalOverlay();
    for (Popover* popover : {resizeimgPopover_.get(), addSizePopOver_.get(), compressSinglePopOver_.get()})
        popover->close();
    paintView()->paintSession()->clear();
    paintView()->update();
    ui->drawingSegment->selectSegmentWithTag(0);
    ui->imgToRotateOrCrop->setImage(nullptr);
    ui->cropFramesPopUpBtn->clear();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (!sharePath_.isEmpty())
        QFile::remove(sharePath_);
    sharePath_.clear();
}
