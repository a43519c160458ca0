/*
 * Builds and runs the editor window's shared part: the image view, the crop frame over it and the
 * drawing canvas, kept the same size as the shown image. takeOutlets must be called first, since
 * every accessor reads the copied outlets and windowDidLoad builds the paint control, the
 * pop-overs, the field validators and the signal connections from them. Layout, resize and undo
 * events flow into fitting the crop frame and canvas to the image and into refreshing the size
 * fields. Typed sizes flow the other way, becoming a crop-frame rectangle or the other
 * proportional side. The brush slider, the brush field and the canvas's point size are kept equal,
 * with the slider's signals blocked whenever code sets it.
 */
#include "ImageEditorBase.h"

#include "AKPaintControl.h"
#include "AKPaintView.h"
#include "Alert.h"
#include "Bundle.h"
#include "ColorWell.h"
#include "CropFrameGeometry.h"
#include "CropImageArea.h"
#include "CropSuper.h"
#include "CropView.h"
#include "Defaults.h"
#include "Dispatch.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "JMModalOverlay.h"
#include "MXButton.h"
#include "NotificationCenter.h"
#include "OnlyIntegerValueFormatter.h"
#include "Popover.h"
#include "ProgressIndicator.h"
#include "SegmentedControl.h"
#include "SizePresets.h"
#include "TextFieldValue.h"
#include "UndoManager.h"
#include "Utils.h"
#include "ViewTag.h"
#include "WidgetFrames.h"
#include "Workspace.h"
#include "EditorOutlets.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// How long UndoManagerChange waits before reading the canvas's brush back.
constexpr int undoSyncDelayMs = 100;
// Enough digits for any side the editor can hold.
constexpr int sizeFieldDigits = 5;

// Plain decimal digits with no grouping, the form the integer-only fields accept.
QString integerText(long value)
{
    return QString::number(value);
}

}  // namespace

ImageEditorBase::ImageEditorBase(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

// Copies the outlet set and then builds the window; every accessor below dereferences ui, so
// nothing else may be called before this.
void ImageEditorBase::takeOutlets(const EditorOutlets& outlets)
{
    ui = std::make_unique<EditorOutlets>(outlets);
    windowDidLoad();
}

ImageEditorBase::~ImageEditorBase()
{
    // Removes the undo and redo observers added in connectControls, whose callbacks capture this.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Fields in the pop-overs lose their focus while the pop-overs go, after this body has run.
    for (const QPointer<QLineEdit>& field : observedFields_)
        if (field)
            field->disconnect(this);
}

// Outlets.
CropSuper* ImageEditorBase::windBckgrView() const { return ui->windBckgrView; }
ShareModVC* ImageEditorBase::shareImgVC() const { return ui->shareImgVC; }
QAbstractButton* ImageEditorBase::resizeImBtn() const { return ui->resizeImBtn; }
ITSwitch* ImageEditorBase::useImgSrcAsSaveDest() const { return ui->useImgSrcAsSaveDest; }
QLineEdit* ImageEditorBase::cropSizeWidthTF() const { return ui->cropSizeWidthTF; }
QLineEdit* ImageEditorBase::cropSizeHeightTF() const { return ui->cropSizeHeightTF; }
ITSwitch* ImageEditorBase::saveToPicturesSwitch() const { return ui->saveToPicturesSwitch; }
ITSwitch* ImageEditorBase::cropVisblSwitch() const { return ui->cropVisblSwitch; }
QLineEdit* ImageEditorBase::brusSizeLbl() const { return ui->brusSizeLbl; }
QSlider* ImageEditorBase::brushSizeSlider() const { return ui->brushSizeSlider; }
CropView* ImageEditorBase::imgCropView() const { return ui->imgCropView; }
QLineEdit* ImageEditorBase::resizeWTxtFld() const { return ui->resizeWTxtFld; }
QLineEdit* ImageEditorBase::resizeHtxtFld() const { return ui->resizeHtxtFld; }
ITSwitch* ImageEditorBase::proportionsSwitch() const { return ui->proportionsSwitch; }
ImageView* ImageEditorBase::imgToRotateOrCrop() const { return ui->imgToRotateOrCrop; }
QLabel* ImageEditorBase::imageSmallerThanFrameSelectedLbl() const { return ui->imageSmallerThanFrameSelectedLbl; }
SegmentedControl* ImageEditorBase::drawingSegment() const { return ui->drawingSegment; }
ColorWell* ImageEditorBase::brushColorWell() const { return ui->brushColorWell; }
ProgressIndicator* ImageEditorBase::shareProgressIndic() const { return ui->shareProgressIndic; }
ProgressIndicator* ImageEditorBase::saveProgrIndic() const { return ui->saveProgrIndic; }
QPushButton* ImageEditorBase::shareBtn() const { return ui->shareBtn; }
MXButton* ImageEditorBase::saveBtn() const { return ui->saveBtn; }
QComboBox* ImageEditorBase::cropFramesPopUpBtn() const { return ui->cropFramesPopUpBtn; }
QAbstractButton* ImageEditorBase::deleteCropFrBtn() const { return ui->deleteCropFrBtn; }
QLineEdit* ImageEditorBase::frameToSaveWidthTxtfld() const { return ui->frameToSaveWidthTxtfld; }
QLineEdit* ImageEditorBase::frameToSaveHeightTxtfld() const { return ui->frameToSaveHeightTxtfld; }
QLabel* ImageEditorBase::saveFrameMsgLbl() const { return ui->saveFrameMsgLbl; }
QComboBox* ImageEditorBase::resizePopUpBtn() const { return ui->resizePopUpBtn; }
QLabel* ImageEditorBase::comprFactorLbl() const { return ui->comprFactorLbl; }
QSlider* ImageEditorBase::compressFactorSlider() const { return ui->compressFactorSlider; }
ProgressIndicator* ImageEditorBase::conversionInProgressIndic() const { return ui->conversionInProgressIndic; }
QWidget* ImageEditorBase::addCropFrameView() const { return ui->addCropFrameView; }

// Reaches the canvas through the paint control, so it is usable only after windowDidLoad has
// created that control.
AKPaintView* ImageEditorBase::paintView() const
{
    return paintControl_->paintView();
}

void ImageEditorBase::windowDidLoad()
{
    // The background view holds, bottom to top: the image, the canvas, the crop frame.
    ui->paintView->raise();
    setUpCropImageArea(ui->windBckgrView, ui->imgToRotateOrCrop, ui->imgCropView, this);

    // From here on paintView() works; the control holds the canvas's brush, colour and eraser
    // state.
    paintControl_ = new AKPaintControl(ui->paintView, this);
    modalOverlay_ = new JMModalOverlay(this);
    ui->shareImgVC->hide();
    // Each pop-over's content comes from the outlets; connectControls later searches these
    // contents for fields.
    resizeimgPopover_ = std::make_unique<Popover>();
    resizeimgPopover_->setContentWidget(ui->resizePopoverView);
    addSizePopOver_ = std::make_unique<Popover>();
    addSizePopOver_->setContentWidget(ui->addSizePopoverView);
    compressSinglePopOver_ = std::make_unique<Popover>();
    compressSinglePopOver_->setContentWidget(ui->compressPopoverView);

    for (QLineEdit* field : {ui->cropSizeWidthTF, ui->cropSizeHeightTF, ui->resizeWTxtFld, ui->resizeHtxtFld,
                             ui->frameToSaveWidthTxtfld, ui->frameToSaveHeightTxtfld, ui->brusSizeLbl}) {
        // The size and brush fields accept integers only, with their length capped at
        // sizeFieldDigits.
        auto* formatter = new OnlyIntegerValueFormatter(field);
        formatter->setMaximumLength(sizeFieldDigits);
        field->setValidator(formatter);
    }
    // The delete button is both disabled and hidden, so it cannot act until code enables it.
    ui->useImgSrcAsSaveDest->hide();
    ui->deleteCropFrBtn->setEnabled(false);
    ui->deleteCropFrBtn->hide();
    // A busy indicator keeps its place while hidden, so showing it never moves the buttons beside it.
    for (ProgressIndicator* indicator : {ui->saveProgrIndic, ui->shareProgressIndic, ui->conversionInProgressIndic}) {
        QSizePolicy policy = indicator->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        indicator->setSizePolicy(policy);
        indicator->hide();
    }
    // The save button takes its look from code rather than from the outlets.
    ui->saveBtn->setBackgroundColor(QColor::fromRgbF(0.2f, 0.55f, 0.95f));
    ui->saveBtn->setHighlightColor(QColor::fromRgbF(0.15f, 0.45f, 0.85f));
    ui->saveBtn->setTextColor(Qt::white);
    ui->saveBtn->setCornerRadius(6);

    // Geometry is read from here on: lay out at the minimum size, the size every opening
    // starts from.
    resize(minimumSize());
    layOutNow(this);

    // Starts with an empty canvas and the brush (segment 0). The slider and field are synced
    // before connectControls so no handler runs yet, and applyDrawingMode runs last to set the
    // frame and canvas from the switch.
    paintView()->paintSession()->clear();
    paintView()->update();
    ui->drawingSegment->selectSegmentWithTag(0);
    ui->brushColorWell->setColor(paintControl_->color());
    syncBrushControlsWithCanvas();
    connectControls();
    applyDrawingMode();
}

void ImageEditorBase::connectControls()
{
    // Only the resize and crop size fields drive proportional typing; controlTextDidChange returns
    // at once unless the proportions switch is on.
    for (QLineEdit* field : {ui->cropSizeHeightTF, ui->cropSizeWidthTF, ui->resizeHtxtFld, ui->resizeWTxtFld})
        connect(field, &QLineEdit::textEdited, this, &ImageEditorBase::controlTextDidChange);
    // Every field of the window counts as typing in the editor, the pop-overs' too, though
    // their fields live in windows of their own.
    QList<QLineEdit*> fields = findChildren<QLineEdit*>();
    for (const Popover* popover : {resizeimgPopover_.get(), addSizePopOver_.get(), compressSinglePopOver_.get()})
        fields += popover->contentWidget()->findChildren<QLineEdit*>();
    // Guarded pointers let the destructor disconnect only the fields still alive; every field, the
    // brush field included, reaches both textDidChange and textDidEndEditing.
    for (QLineEdit* field : fields) {
        observedFields_.emplace_back(field);
        connect(field, &QLineEdit::textEdited, this, &ImageEditorBase::textDidChange);
        connect(field, &QLineEdit::editingFinished, this, &ImageEditorBase::textDidEndEditing);
    }
    // Undo and redo notifications both lead to UndoManagerChange, which brings the brush controls
    // in line with the restored drawing.
    for (const QString& name : {UndoManager::didUndoNotification, UndoManager::didRedoNotification})
        NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification&) { UndoManagerChange(); });
    // The desktop tells only that Tavrik lost the front, which means another program took it.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only losing the front is handled; becoming active again leaves the overlay as it is.
        if (state == Qt::ApplicationInactive)
            foremostAppActivated(QString());
    });

    connect(ui->drawingSegment, &SegmentedControl::segmentClicked, this, &ImageEditorBase::brushEraserChanged);
    connect(ui->brushColorWell, &ColorWell::colorChosen, this, &ImageEditorBase::colorChanged);
    connect(ui->brushSizeSlider, &QSlider::valueChanged, this, &ImageEditorBase::brushSizeChanged);
    connect(ui->clearDrawingBtn, &QAbstractButton::clicked, this, &ImageEditorBase::cleanEverythingDrawn);
    connect(ui->undoBtn, &QAbstractButton::clicked, this, &ImageEditorBase::undoPressed);
    connect(ui->redoBtn, &QAbstractButton::clicked, this, &ImageEditorBase::redoPressed);
    // Each button's view tag selects the case in getImgRectForImgRect_cropFrameSize_alignment.
    for (QAbstractButton* button : {ui->alignCenterBtn, ui->alignBottomLeftBtn, ui->alignBottomRightBtn,
                                    ui->alignTopLeftBtn, ui->alignTopRightBtn})
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeCropAlignment(button); });
    // The switches report through their own action callbacks, not Qt signals.
    ui->saveToPicturesSwitch->setAction([this](ITSwitch* sender) { saveToPicsToggle(sender); });
    connect(ui->revealPicsFolderBtn, &QAbstractButton::clicked, this, &ImageEditorBase::revealTavrikPicsSavefolder);
    ui->cropVisblSwitch->setAction([this](ITSwitch*) { changeCropVisbleValue(); });
    connectTransformControls();
    connectOutputControls();
    connectPresetControls();
    connectShareControls();
}

void ImageEditorBase::startNewImage()
{
    ++imageGeneration_;
    // The strokes and their undo history belong to the previous image, so both are dropped
    // together.
    paintView()->paintSession()->clear();
    paintView()->removeAllUndoActions();
    paintView()->update();
    if (compressSinglePopOver_->isShown())
        compressSinglePopOver_->close();
}

void ImageEditorBase::changeCropVisbleValue()
{
    applyDrawingMode();
}

void ImageEditorBase::applyDrawingMode()
{
    // On means drawing: the canvas takes the mouse and the crop frame is hidden. Off lets clicks
    // pass through the canvas to the frame.
    const bool drawing = ui->cropVisblSwitch->isOn();
    // Without an image there is nothing to frame: no frame is shown to drag or crop with.
    ui->imgCropView->setVisible(!drawing && ui->imgToRotateOrCrop->image());
    ui->paintView->setAttribute(Qt::WA_TransparentForMouseEvents, !drawing);
}

// Geometry.

float ImageEditorBase::getScaleForRealImgSize_incell(Size size, const Rect& cell)
{
    return displayScaleForSize(size, cell);
}

Size ImageEditorBase::getScaledImgSizeForRealImgSize_incell(Size size, const Rect& cell)
{
    const float scale = getScaleForRealImgSize_incell(size, cell);
    // E.g. a 4000 × 3000 size at scale 0.2 comes out as 800 × 600.
    return {size.width * scale, size.height * scale};
}

Rect ImageEditorBase::getImgRectInsideImgView()
{
    return ui->imgToRotateOrCrop->imageRect();
}

Rect ImageEditorBase::getImgRect()
{
    // Moves the image's rectangle into the crop view parent's coordinates, where alignment places
    // the frame; any rounding changes only the size, never the origin.
    Rect image = convertRect(getImgRectInsideImgView(), ui->imgToRotateOrCrop, ui->imgCropView->parentWidget());
    if (roundsImageRectToHalfPoints())
        image.size = {Utils::roundToNearest5Des(float(image.width())), Utils::roundToNearest5Des(float(image.height()))};
    return image;
}

Rect ImageEditorBase::boundsFrameForCropView(CropView* cropView)
{
    // Same conversion as getImgRect; a negative inset grows the rectangle, so the frame reaches
    // cropMargin beyond the image on each side.
    const Rect image = convertRect(getImgRectInsideImgView(), ui->imgToRotateOrCrop, cropView->parentWidget());
    if (!roundsBoundsFrame())
        return image.insetBy(-cropMargin, -cropMargin);
    // Whole points out to the far edges, so a fractional origin cannot leave the image's last
    // column or row outside the crop rectangle.
    const float x = std::floor(float(image.minX()));
    const float y = std::floor(float(image.minY()));
    // E.g. minX 10.4 and maxX 810.6 give x 10 and width 801, where the unrounded width would be
    // 800.2.
    const Rect whole{x, y, std::ceil(float(image.maxX())) - x, std::ceil(float(image.maxY())) - y};
    return whole.insetBy(-cropMargin, -cropMargin);
}

Rect ImageEditorBase::makeCropViewFitImgBounds(bool rescaleStrokes)
{
    // Lays out first so the image view's rectangle, read by the fit, is current.
    layOutNow(this);
    return fitCropViewToShownImage(rescaleStrokes);
}

Rect ImageEditorBase::fitCropViewToShownImage(bool rescaleStrokes)
{
    // Brings the frame's visibility in line with an image just set or cleared before the frame is
    // moved.
    applyDrawingMode();
    const Rect frame = boundsFrameForCropView(ui->imgCropView);
    ui->imgCropView->setFrame(frame);
    AKPaintView* canvas = paintView();
    // The canvas's size before the move, which refreshStepsWithFrameSize needs to scale strokes
    // from the old size to the new.
    const Size previous = frameInParent(canvas).size;
    // Taking the margin back off puts the canvas exactly over the image rectangle, under the crop
    // frame's inner edge.
    setFrameInParent(canvas, frame.insetBy(cropMargin, cropMargin));
    if (rescaleStrokes)
        canvas->refreshStepsWithFrameSize(previous);
    if (fitSyncsBrushControls())
        syncBrushControlsWithCanvas();
    // Answers the frame as the crop view holds it after setting.
    return ui->imgCropView->frame();
}

void ImageEditorBase::resizeImgView()
{
    placeImageViewToFit(ui->imgToRotateOrCrop);
    // Strokes are not rescaled on this path.
    fitCropViewToShownImage(false);
}

void ImageEditorBase::wrapBarsToWidth()
{
    // A bar too wide for the window puts its second group on a row of its own; the image area
    // takes what the bars leave.
    const bool toolbarChanged = wrapBarToWidth(ui->toolbarLayout, width());
    // The toolbar is wrapped beforehand, so the || cannot skip either bar; one layout pass serves
    // a change in either.
    if (wrapBarToWidth(ui->bottomBarLayout, width()) || toolbarChanged)
        layOutNow(this);
}

void ImageEditorBase::resizeEvent(QResizeEvent* event)
{
    // Bars wrap before the base handles the event, and the frame is fitted after, so the fit reads
    // the image area the bars leave.
    wrapBarsToWidth();
    QWidget::resizeEvent(event);
    makeCropViewFitImgBounds();
    // The frame covers the whole image again; the fields say so rather than keep the old size.
    updateCropSizeValues();
}

bool ImageEditorBase::imageMetrics(Size* pixelSize, float* pixelsPerPoint, float* displayScale)
{
    CropFrameGeometry::Metrics m;
    // False when the shown image cannot be measured; the outputs are then left untouched.
    if (!CropFrameGeometry::measure(ui->imgToRotateOrCrop->image(), boundsOf(ui->imgToRotateOrCrop), &m))
        return false;
    *pixelSize = m.pixels;
    *pixelsPerPoint = m.pixelsPerPoint;
    *displayScale = m.displayScale;
    return true;
}

QString ImageEditorBase::getcropImgSizeDimensions()
{
    CropFrameGeometry::Metrics m;
    if (!CropFrameGeometry::measure(ui->imgToRotateOrCrop->image(), boundsOf(ui->imgToRotateOrCrop), &m))
        return {};
    // updateCropSizeValues expects this text to split on one 'x' into width and height.
    return CropFrameGeometry::cropSizeText(ui->imgCropView->cropFrame(), m);
}

void ImageEditorBase::updateCropSizeValues()
{
    const QStringList sides = getcropImgSizeDimensions().split(QLatin1Char('x'));
    // An empty text (nothing measured) splits into one part, so the fields keep what they hold.
    if (sides.size() != 2)
        return;
    ui->cropSizeWidthTF->setText(sides[0]);
    ui->cropSizeHeightTF->setText(sides[1]);
}

void ImageEditorBase::swapvaluesImgWH()
{
    writePixelSizeIntoFields(ui->imgToRotateOrCrop, ui->cropSizeWidthTF, ui->cropSizeHeightTF);
}

bool ImageEditorBase::isTextFieldInFocus(const QLineEdit* field) const
{
    // Focus is checked against the field's own window, since pop-over fields live in windows of
    // their own.
    return field && field->window()->focusWidget() == field;
}

void ImageEditorBase::draggedCroppedView()
{
    updateCropSizeValues();
}

// Crop alignment.

Rect ImageEditorBase::getImgRectForImgRect_cropFrameSize_alignment(const Rect& img, Size frame, int alignment)
{
    // Centre places the frame's middle on the image's; e.g. image (0, 0, 800, 600) and frame 400 ×
    // 300 give origin (200, 150). The corner cases put the frame cropMargin past the image's
    // corner, the margin boundsFrameForCropView adds, so the crop area inside meets the corner.
    // Bottom is minY here, and an unknown tag gives an empty rectangle.
    const double m = cropMargin;
    switch (alignment) {
    case CropAlignCenter: return {img.minX() + (img.width() - frame.width) / 2, img.minY() + (img.height() - frame.height) / 2,
                    frame.width, frame.height};
    case CropAlignBottomLeft: return {img.minX() - m, img.minY() - m, frame.width, frame.height};
    case CropAlignBottomRight: return {img.maxX() - frame.width + m, img.minY() - m, frame.width, frame.height};
    case CropAlignTopLeft: return {img.minX() - m, img.maxY() - frame.height + m, frame.width, frame.height};
    case CropAlignTopRight: return {img.maxX() - frame.width + m, img.maxY() - frame.height + m, frame.width, frame.height};
    default: return {};
    }
}

void ImageEditorBase::cropFrameWithAlignment(int alignment)
{
    // Only the origin changes; the frame keeps its size.
    const Size frameSize = ui->imgCropView->frame().size;
    ui->imgCropView->setFrame(getImgRectForImgRect_cropFrameSize_alignment(getImgRect(), frameSize, alignment));
    updateCropSizeValues();
}

void ImageEditorBase::changeCropAlignment(QWidget* sender)
{
    cropFrameWithAlignment(viewTag(sender));
}

// Brush controls.

void ImageEditorBase::setBrushPointSize(float pointSize)
{
    paintView()->setPointSize(pointSize);
    // A tenth of the sprite: a step any wider leaves gaps between the imprints.
    paintView()->setBrushPixelStep(pointSize * 0.1f);
}

void ImageEditorBase::syncBrushControlsWithCanvas()
{
    // The canvas's size is the source here; the field shows it truncated (12.7 becomes "12") and
    // it is applied again so the brush step follows it.
    const float pointSize = paintView()->pointSize();
    ui->brusSizeLbl->setText(integerText(long(pointSize)));
    setBrushPointSize(pointSize);
    // Blocked so that setting the slider does not re-enter brushSizeChanged and snap it.
    const QSignalBlocker quiet(ui->brushSizeSlider);
    ui->brushSizeSlider->setValue(int(pointSize));
}

void ImageEditorBase::brushEraserChanged()
{
    // Segment 1 is the eraser; any other selection draws.
    paintControl_->setEraser(ui->drawingSegment->selectedSegment() == 1);
}

void ImageEditorBase::colorChanged()
{
    paintControl_->setColor(ui->brushColorWell->color());
}

void ImageEditorBase::snapToStep(QSlider* slider, float step)
{
    const QSignalBlocker quiet(slider);
    // E.g. value 23 with step 5: 23 / 5 = 4.6 rounds to 5, giving 25. Blocked so the set does not
    // re-enter brushSizeChanged.
    slider->setValue(int(std::roundf(float(slider->value()) / step) * step));
}

void ImageEditorBase::brushSizeChanged()
{
    // A zero step would divide by zero in snapToStep, so 1 stands in until a step is set.
    if (stepForBrushValue_ == 0)
        stepForBrushValue_ = 1;
    QSlider* slider = ui->brushSizeSlider;
    snapToStep(slider, stepForBrushValue_);
    ui->brusSizeLbl->setText(integerText(slider->value()));
    // The snapped value, not the dragged one, reaches the field and the canvas.
    setBrushPointSize(float(slider->value()));
}

void ImageEditorBase::cleanEverythingDrawn()
{
    // One undoable step: emptying the session alone would leave the undo history pointing at a
    // drawing older than the one cleared, and Undo would bring back only part of it.
    if (paintView()->hasDrawings())
        paintView()->updatePaintCanvasBySessionDataArray({});
}

void ImageEditorBase::undoPressed()
{
    paintView()->undoManager()->undo();
}

void ImageEditorBase::redoPressed()
{
    paintView()->undoManager()->redo();
}

void ImageEditorBase::UndoManagerChange()
{
    // The canvas takes the restored drawing's brush as it replays; read it once that is done.
    dispatch::after(undoSyncDelayMs, this, [this] {
        AKPaintView* canvas = paintView();
        // Colour, tool and size are read from the canvas once it has replayed; the slider is
        // blocked so the restored size is not snapped or pushed back.
        ui->brushColorWell->setColor(canvas->brushColor());
        ui->drawingSegment->selectSegmentWithTag(canvas->eraser() ? 1 : 0);
        const QSignalBlocker quiet(ui->brushSizeSlider);
        ui->brushSizeSlider->setValue(int(canvas->pointSize()));
        ui->brusSizeLbl->setText(integerText(long(canvas->pointSize())));
    });
}

// Typing.

void ImageEditorBase::clampCropSizeField(QLineEdit* field, double limit)
{
    // Sets the text only when it differs, so an in-range field keeps its cursor.
    if (const QString within = sideTextWithin(field->text(), limit); within != field->text())
        field->setText(within);
}

void ImageEditorBase::textDidChange()
{
    // Runs for any field's edit. The brush part acts only while the brush field has focus, and the
    // crop part runs whichever field was edited.
    QLineEdit* brushField = ui->brusSizeLbl;
    if (isTextFieldInFocus(brushField)) {
        const int minimum = ui->brushSizeSlider->minimum();
        const int maximum = ui->brushSizeSlider->maximum();
        const float typed = textFieldFloatValue(brushField->text());
        // An out-of-range value is replaced by the slider's bound, e.g. 0 on a 1–100 slider
        // becomes 1, before it reaches the slider and canvas.
        if (typed < float(minimum))
            brushField->setText(integerText(minimum));
        else if (typed > float(maximum))
            brushField->setText(integerText(maximum));
        const float size = textFieldFloatValue(brushField->text());
        const QSignalBlocker quiet(ui->brushSizeSlider);
        ui->brushSizeSlider->setValue(int(size));
        setBrushPointSize(size);
    }

    Size pixels;
    float r = 0;
    float s = 0;
    // With no measurable image the crop fields and frame are left alone.
    if (!imageMetrics(&pixels, &r, &s))
        return;
    QLineEdit* widthField = ui->cropSizeWidthTF;
    QLineEdit* heightField = ui->cropSizeHeightTF;
    // An emptied field gets the image's full side back, so the frame never gets a zero side.
    if (heightField->text().isEmpty())
        heightField->setText(integerText(long(pixels.height)));
    if (widthField->text().isEmpty())
        widthField->setText(integerText(long(pixels.width)));
    // Each typed side is limited to the image's pixel side.
    clampCropSizeField(widthField, pixels.width);
    clampCropSizeField(heightField, pixels.height);

    CropView* cropView = ui->imgCropView;
    const Size typed{textFieldFloatValue(widthField->text()), textFieldFloatValue(heightField->text())};
    // The typed pixel size becomes a frame at the current origin through pixels per point and
    // display scale, and is then moved back inside the bounds frame.
    cropView->setFrame(cropView->ensureInsideBoundsFrame(
        CropFrameGeometry::cropViewFrameForPixelSize(cropView->frame().origin, typed, {pixels, r, s}, cropMargin)));
}

void ImageEditorBase::textDidEndEditing()
{
    // Applied only within the slider's range; this path sets the size through the paint control's
    // line width.
    const float size = textFieldFloatValue(ui->brusSizeLbl->text());
    if (size < float(ui->brushSizeSlider->minimum()) || size > float(ui->brushSizeSlider->maximum()))
        return;
    const QSignalBlocker quiet(ui->brushSizeSlider);
    ui->brushSizeSlider->setValue(int(size));
    paintControl_->setLineWidth(size);
}

void ImageEditorBase::controlTextDidChange()
{
    if (!ui->proportionsSwitch->isOn())
        return;
    // Without at least one pixel each way there is no ratio to keep.
    const Size pixels = Utils::pixelSizeForImg(ui->imgToRotateOrCrop->image());
    if (pixels.width < 1 || pixels.height < 1)
        return;
    QLineEdit* widthField = ui->resizeWTxtFld;
    QLineEdit* heightField = ui->resizeHtxtFld;
    // Passes the other side's full length, the typed value and the typed side's full length to
    // SizePresets::proportionalSide.
    const auto proportional = [](double side, const QString& typed, double typedSide) {
        return integerText(SizePresets::proportionalSide(side, textFieldFloatValue(typed), typedSide));
    };
    // The focused field is the one typed in and the other follows, emptied when the typed one is
    // emptied; with neither focused, width follows height.
    if (isTextFieldInFocus(widthField)) {
        heightField->setText(widthField->text().isEmpty() ? QString()
                                                          : proportional(pixels.height, widthField->text(), pixels.width));
    } else {
        widthField->setText(heightField->text().isEmpty() ? QString()
                                                          : proportional(pixels.width, heightField->text(), pixels.height));
    }
}

// Overlay, preferences and alerts.

void ImageEditorBase::foremostAppActivated(const QString& bundleIdentifier)
{
    // Closes a shown overlay unless the identifier is Tavrik's own.
    if (bundleIdentifier != Bundle::main().identifier() && modalOverlay_->isShown())
        closeVisibleModalOverlay();
}

void ImageEditorBase::closeVisibleModalOverlay()
{
    if (modalOverlay_->isShown())
        modalOverlay_->close();
}

void ImageEditorBase::saveToPicsToggle(ITSwitch* sender)
{
    Utils::setSaveImgsToPics(sender->isOn());
}

void ImageEditorBase::revealTavrikPicsSavefolder()
{
    Utils::openTavrikPicturesFolder();
}

void ImageEditorBase::showAccessDeclinedByUserAlert()
{
    Utils::showAccessDeclinedByUserAlert();
}

