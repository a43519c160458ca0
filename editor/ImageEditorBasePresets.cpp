// The editor's size presets (crop-frame pop-up, add and delete) and the resize pop-over.

#include "ImageEditorBase.h"

#include "CropFrameGeometry.h"
#include "CropView.h"
#include "Dispatch.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "Log.h"
#include "Popover.h"
#include "SizePresets.h"
#include "Utils.h"
#include "WidgetFrames.h"
#include "EditorOutlets.h"

#include <QApplication>
#include <QSignalBlocker>

namespace {

// How long a transient message stays in its label.
constexpr int transientMessageMs = 500;

// Each message is shown through showTransientMessage, so it stays transientMessageMs (500 ms)
// before its label is emptied.
const QString imageSmallerMessage = QStringLiteral("Image is smaller than the frame selected");
const QString noValueMessage = QStringLiteral("Enter at least one value");
const QString alreadyExistsMessage = QStringLiteral("Already exists");
const QString presetNotSavedMessage = QStringLiteral("Could not save the preset");
const QString resizeFailedMessage = QStringLiteral("Could not resize the image");
const QString sideTooSmallMessage = QStringLiteral("A side must be at least 1 pixel");

// The pop-up lists the file's entries in the file's order, so an index is the file's index.
// `selected` is chosen again when it is still listed, else "select size". No action runs.
void fillPresetPopUp(QComboBox* popUp, const QStringList& presets, const QString& selected = {})
{
    // Signals are blocked while the list is rebuilt, so nothing connected to the pop-up hears the
    // intermediate indexes of the clear and the refill.
    const QSignalBlocker quiet(popUp);
    popUp->clear();
    popUp->addItems(presets);
    // indexOf gives -1 for a title not listed, which max turns into 0. For example, a selected
    // title at index 3 stays at 3, and a deleted one falls to 0.
    popUp->setCurrentIndex(std::max(0, int(presets.indexOf(selected))));
}

} // namespace

// The file is read again on every call, so the crop pop-up and the resize pop-up list the same
// presets in the same order.
QStringList ImageEditorBase::sizePresetTitles()
{
    return SizePresets::readPresets(Utils::cropFramesPlistPath());
}

void ImageEditorBase::reloadCropFramePresets()
{
    // The reload lands on index 0, so no preset is applied and there is nothing to delete.
    fillPresetPopUp(ui->cropFramesPopUpBtn, sizePresetTitles());
    setDeleteCropFrameShown(false);
}

void ImageEditorBase::connectPresetControls()
{
    connect(ui->cropFramesPopUpBtn, &QComboBox::activated, this, &ImageEditorBase::cropfrPopUpBtnAction);
    connect(ui->addCropFrameBtn, &QAbstractButton::clicked, this, [this] { addCropFrameSize(ui->addCropFrameBtn); });
    connect(ui->addUserSizeBtn, &QAbstractButton::clicked, this, &ImageEditorBase::addUserSize);
    connect(ui->deleteCropFrBtn, &QAbstractButton::clicked, this, &ImageEditorBase::deleteCropFrame);
    connect(ui->refreshCropSizeBtn, &QAbstractButton::clicked, this, &ImageEditorBase::refreshCropSizeBtnAction);
    connect(ui->resizeImBtn, &QAbstractButton::clicked, this, [this] { showResizePopOver(ui->resizeImBtn); });
    connect(ui->resizePopUpBtn, &QComboBox::activated, this, &ImageEditorBase::resizePopUpChangedValue);
    // The switch's argument is ignored, because proportionCBAction reads the switch state itself.
    ui->proportionsSwitch->setAction([this](ITSwitch*) { proportionCBAction(); });
    connect(ui->resizeDoneBtn, &QAbstractButton::clicked, this, &ImageEditorBase::resizeDonePressed);
}

void ImageEditorBase::showTransientMessage(QLabel* label, const QString& text)
{
    label->setText(text);
    // The label is emptied transientMessageMs later, whatever text it holds by then.
    dispatch::after(transientMessageMs, label, [label] { label->setText(QString()); });
}

void ImageEditorBase::setDeleteCropFrameShown(bool shown)
{
    // While offersCropAlone() is true, the button stays hidden and disabled whatever the caller
    // asks.
    shown = shown && !offersCropAlone();
    ui->deleteCropFrBtn->setEnabled(shown);
    ui->deleteCropFrBtn->setVisible(shown);
}

void ImageEditorBase::cropfrPopUpBtnAction()
{
    const auto wholeImage = [this] {
        setDeleteCropFrameShown(false);
        makeCropViewFitImgBounds();
        updateCropSizeValues();
    };
    Size pixels;
    float r = 0;
    float s = 0;
    // Index 0 is the placeholder entry. The whole image is also used when imageMetrics cannot
    // supply the pixel size.
    if (ui->cropFramesPopUpBtn->currentIndex() <= 0 || !imageMetrics(&pixels, &r, &s)) {
        wholeImage();
        return;
    }
    // A crop frame takes the preset's sides as they are: only the resize keeps proportions.
    const Size size = SizePresets::croFrSizeFromString_imgPixSize(ui->cropFramesPopUpBtn->currentText(), pixels,
                                                                  SizePresets::MissingSide::ImageSide);
    // Either side too long rejects the preset. For example, 1920x1080 on a 1600x1200 image fails
    // on width alone.
    if (size.width > pixels.width || size.height > pixels.height) {
        showTransientMessage(ui->imageSmallerThanFrameSelectedLbl, imageSmallerMessage);
        // The pop-up is reset to its placeholder without signals, and the crop frame then goes
        // back to the whole image.
        const QSignalBlocker quiet(ui->cropFramesPopUpBtn);
        ui->cropFramesPopUpBtn->setCurrentIndex(0);
        wholeImage();
        return;
    }
    CropView* cropView = ui->imgCropView;
    // The frame keeps its current origin and takes the preset's size, and ensureInsideBoundsFrame
    // then pulls it back inside the image if it runs over.
    cropView->setFrame(cropView->ensureInsideBoundsFrame(
        CropFrameGeometry::cropViewFrameForPixelSize(cropView->frame().origin, size, {pixels, r, s}, cropMargin)));
    updateCropSizeValues();
    // A listed preset is in force, so it may be deleted.
    setDeleteCropFrameShown(true);
}

void ImageEditorBase::addCropFrameSize(QWidget* sender)
{
    // A second click on the button closes the open pop-over instead of reopening it.
    if (addSizePopOver_->isShown()) {
        addSizePopOver_->close();
        return;
    }
    // The fields start from the current crop size, so saving the frame on screen takes no typing.
    ui->frameToSaveWidthTxtfld->setText(ui->cropSizeWidthTF->text());
    ui->frameToSaveHeightTxtfld->setText(ui->cropSizeHeightTF->text());
    addSizePopOver_->showRelativeToRect(boundsOf(sender), sender, Popover::Edge::MaxX);
}

void ImageEditorBase::addUserSize()
{
    QStringList presets;
    switch (SizePresets::addPreset(Utils::cropFramesPlistPath(), ui->frameToSaveWidthTxtfld->text(),
                                   ui->frameToSaveHeightTxtfld->text(), &presets)) {
    // For NoValue, AlreadyExists and NotWritten, the pop-over stays open with the typed values, so
    // the user can correct them and try again.
    case SizePresets::AddResult::NoValue:
        showTransientMessage(ui->saveFrameMsgLbl, noValueMessage);
        return;
    case SizePresets::AddResult::AlreadyExists:
        if (logsExistingPreset())
            logLine("CrFrame Already exists");
        showTransientMessage(ui->saveFrameMsgLbl, alreadyExistsMessage);
        return;
    case SizePresets::AddResult::NotWritten:
        // Listed only once it is in the file: the pop-up's indexes are the file's.
        showTransientMessage(ui->saveFrameMsgLbl, presetNotSavedMessage);
        return;
    case SizePresets::AddResult::Added:
        // Filled from the file as written, so presets another window added meanwhile line up too.
        fillPresetPopUp(ui->cropFramesPopUpBtn, presets, ui->cropFramesPopUpBtn->currentText());
        // The pop-over closes only once the preset is in the file and listed.
        addSizePopOver_->close();
        return;
    }
}

void ImageEditorBase::deleteCropFrame()
{
    QComboBox* popUp = ui->cropFramesPopUpBtn;
    // The placeholder at index 0 is not a preset, so there is nothing to delete.
    if (popUp->currentIndex() <= 0)
        return;
    const QString title = popUp->currentText();
    QStringList presets;
    // The outcome is judged from the list the file holds afterwards, not from a return value.
    SizePresets::deletePreset(Utils::cropFramesPlistPath(), title, &presets);
    // A preset the file still holds (its write failed) stays chosen and applied.
    fillPresetPopUp(popUp, presets, title);
    if (presets.contains(title))
        return;
    // The deleted preset no longer frames the crop, so the frame returns to the whole image.
    makeCropViewFitImgBounds();
    setDeleteCropFrameShown(false);
}

void ImageEditorBase::refreshCropSizeBtnAction()
{
    swapvaluesImgWH();
    makeCropViewFitImgBounds();
    // The pop-up goes back to its placeholder quietly, because the frame now covers the whole
    // image rather than any preset.
    const QSignalBlocker quiet(ui->cropFramesPopUpBtn);
    ui->cropFramesPopUpBtn->setCurrentIndex(0);
    setDeleteCropFrameShown(false);
}

void ImageEditorBase::fillResizeFieldsWithImageSize()
{
    const Size pixels = Utils::pixelSizeForImg(ui->imgToRotateOrCrop->image());
    // The sizes are shown as whole pixels; the conversion to long drops any fraction.
    ui->resizeWTxtFld->setText(QString::number(long(pixels.width)));
    ui->resizeHtxtFld->setText(QString::number(long(pixels.height)));
}

void ImageEditorBase::showResizePopOver(QWidget* sender)
{
    if (resizeimgPopover_->isShown())
        resizeimgPopover_->close();
    else
        resizeimgPopover_->showRelativeToRect(boundsOf(sender), sender, Popover::Edge::MinX);
    // The pop-up and fields are refilled on closing as well as opening, so each opening starts
    // from the image's current size with no preset chosen.
    fillPresetPopUp(ui->resizePopUpBtn, sizePresetTitles());
    fillResizeFieldsWithImageSize();
}

void ImageEditorBase::resizePopUpChangedValue()
{
    // The placeholder entry stands for the image's own size.
    if (ui->resizePopUpBtn->currentIndex() <= 0) {
        fillResizeFieldsWithImageSize();
        return;
    }
    const Size pixels = Utils::pixelSizeForImg(ui->imgToRotateOrCrop->image());
    // The switch chooses how a side the preset leaves out is filled: KeepAspect when it is on, and
    // ImageSide, as the crop pop-up always uses, when it is off.
    const auto missing =
        ui->proportionsSwitch->isOn() ? SizePresets::MissingSide::KeepAspect : SizePresets::MissingSide::ImageSide;
    const Size size = SizePresets::croFrSizeFromString_imgPixSize(ui->resizePopUpBtn->currentText(), pixels, missing);
    ui->resizeWTxtFld->setText(QString::number(long(size.width)));
    ui->resizeHtxtFld->setText(QString::number(long(size.height)));
}

void ImageEditorBase::proportionCBAction()
{
    // Turning proportions on restores the image's own size, which has the image's proportions.
    if (ui->proportionsSwitch->isOn())
        fillResizeFieldsWithImageSize();
    const QSignalBlocker quiet(ui->resizePopUpBtn);
    // The chosen preset is dropped either way, because its size was computed under the other rule.
    ui->resizePopUpBtn->setCurrentIndex(0);
}

void ImageEditorBase::resizeDonePressed()
{
    const std::optional<Size> target = SizePresets::resizeTarget(ui->resizeWTxtFld->text(), ui->resizeHtxtFld->text());
    // Taken here, on the main thread: the worker must scale the image the user saw.
    const std::shared_ptr<Image> source = ui->imgToRotateOrCrop->image();
    if (!target || !source)
        return;
    // A target equal to the current pixel size needs no scaling, so the pop-over just closes.
    if (*target == Utils::pixelSizeForImg(source)) {
        resizeimgPopover_->close();
        return;
    }
    // The scale would give no image; the one shown stays and the user learns why.
    if (target->width < 1 || target->height < 1) {
        showTransientMessage(ui->imageSmallerThanFrameSelectedLbl, sideTooSmallMessage);
        return;
    }
    // Every accepted press bumps the counter, and only the newest result is applied. For example,
    // if press 3 finishes after press 4 started, press 3's result is dropped.
    const quint64 generation = ++resizeGeneration_;
    // The QPointer turns null if the editor is destroyed before the result arrives.
    const QPointer<ImageEditorBase> self(this);
    const Size size = *target;
    dispatch::globalAsync(dispatch::Priority::High, [self, source, size, generation] {
        const std::shared_ptr<Image> scaled = Utils::scaleImage_toSize(source, size);
        // The screen picture is made here too, so the main thread never decodes the result.
        const QImage picture = scaled ? ImageView::previewOf(*scaled) : QImage();
        // The application carries the call: the window may be gone by the time it runs.
        dispatch::mainAsync(qApp, [self, source, scaled, picture, generation] {
            // The result is dropped if the editor is gone, a newer press started, the image was
            // changed meanwhile (rotated, cropped or reverted), or the window is hidden.
            if (!self || generation != self->resizeGeneration_ || self->ui->imgToRotateOrCrop->image() != source
                || !self->isVisible())
                return;
            // On failure, the image shown stays as it is.
            if (!scaled || picture.isNull()) {
                showTransientMessage(self->ui->imageSmallerThanFrameSelectedLbl, resizeFailedMessage);
                return;
            }
            self->ui->imgToRotateOrCrop->setImage(scaled, picture);
            self->resizeimgPopover_->close();
            // The image's bounds changed, so the crop frame is refitted before its size fields are
            // refreshed.
            self->makeCropViewFitImgBounds(self->rescalesStrokesOnResize());
            self->updateCropSizeValues();
        });
    });
}
