#include "CropOneByOnePanel.h"

#include "CropFrameGeometry.h"
#include "CropImageArea.h"
#include "CropImgWC.h"
#include "CropSuper.h"
#include "CropView.h"
#include "Dispatch.h"
#include "EditorOutput.h"
#include "EditorTransforms.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "ListImageLoader.h"
#include "Log.h"
#include "OnlyIntegerValueFormatter.h"
#include "SavePanel.h"
#include "Sheet.h"
#include "SizePresets.h"
#include "TextFieldValue.h"
#include "Utils.h"
#include "ViewTag.h"
#include "WidgetFrames.h"
#include "ui_CropOneByOnePanel.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <cmath>

namespace {

constexpr int sizeFieldDigits = 5;
constexpr int transientMessageMs = 500;
const QString imageSmallerMessage = QStringLiteral("Image is smaller than the frame selected");

bool isCommand(const QKeyEvent* event, Qt::Key key)
{
    return event->key() == key && (event->modifiers() & Qt::ControlModifier);
}

bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QString integerText(long value)
{
    return QString::number(value);
}

} // namespace

// The next image of the list with its screen picture, made on a worker.
struct CropOneByOnePanel::Prepared {
    qint64 index = -1;
    std::shared_ptr<Image> image;
    QImage picture;
    bool ready = false;
};

CropOneByOnePanel::CropOneByOnePanel(QWidget* batchWindow)
    : QDialog(batchWindow), ui(std::make_unique<Ui::CropOneByOnePanel>()), prepared_(std::make_unique<Prepared>())
{
    ui->setupUi(this);
    windowDidLoad();
}

CropOneByOnePanel::~CropOneByOnePanel()
{
    ui->imgCropView->setDelegate(nullptr);
}

// Outlets.
ImageView* CropOneByOnePanel::imgToRotateOrCrop() const { return ui->imgToRotateOrCrop; }
CropView* CropOneByOnePanel::imgCropView() const { return ui->imgCropView; }
CropSuper* CropOneByOnePanel::windBckgrView() const { return ui->windBckgrView; }
QLineEdit* CropOneByOnePanel::cropSizeWidthTF() const { return ui->cropSizeWidthTF; }
QLineEdit* CropOneByOnePanel::cropSizeHeightTF() const { return ui->cropSizeHeightTF; }
QComboBox* CropOneByOnePanel::cropFramesPopUpBtn() const { return ui->cropFramesPopUpBtn; }
QLabel* CropOneByOnePanel::imageSmallerThanFrameSelectedLbl() const { return ui->imageSmallerThanFrameSelectedLbl; }
ITSwitch* CropOneByOnePanel::saveToPicsSwitch() const { return ui->saveToPicsSwitch; }

void CropOneByOnePanel::windowDidLoad()
{
    setWindowModality(Qt::WindowModal);
    setUpCropImageArea(ui->windBckgrView, ui->imgToRotateOrCrop, ui->imgCropView, this);
    for (QLineEdit* field : {ui->cropSizeWidthTF, ui->cropSizeHeightTF}) {
        auto* formatter = new OnlyIntegerValueFormatter(field);
        formatter->setMaximumLength(sizeFieldDigits);
        field->setValidator(formatter);
        field->installEventFilter(this);
    }
    resize(minimumSize());
    layOutNow(this);
    connectControls();
    // A file whose pixels fail to decode after it was shown: the sheet shows it empty.
    connect(ui->imgToRotateOrCrop, &ImageView::imageUnreadable, this, [this] {
        makeCropViewFitImgBounds();
        updateCropSizeValues();
    });
}

void CropOneByOnePanel::connectControls()
{
    // Only this sheet's own fields: typing anywhere else in Tavrik is none of its business.
    for (QLineEdit* field : {ui->cropSizeWidthTF, ui->cropSizeHeightTF})
        connect(field, &QLineEdit::textEdited, this, &CropOneByOnePanel::textDidChange);
    connect(ui->cropFramesPopUpBtn, &QComboBox::activated, this, &CropOneByOnePanel::cropfrPopUpBtnAction);
    for (QAbstractButton* button : {ui->alignCenterBtn, ui->alignBottomLeftBtn, ui->alignBottomRightBtn,
                                    ui->alignTopLeftBtn, ui->alignTopRightBtn})
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeCropAlignment(button); });
    connect(ui->cropBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::cropImage);
    connect(ui->revertBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::revertCropChanges);
    connect(ui->refreshCropSizeBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::refreshCropSizeBtnAction);
    connect(ui->saveBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::saveCropRotateResult);
    connect(ui->skipBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::skipThisImageAndMoveOnToTheNextOne);
    connect(ui->backBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::goBackToPrevImage);
    connect(ui->cancelAllBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::cancelAllClicked);
    connect(ui->revealPicsFolderBtn, &QAbstractButton::clicked, this, &CropOneByOnePanel::revealTavrikPicsSavefolder);
    ui->saveToPicsSwitch->setAction([this](ITSwitch*) { saveToPicsSwAction(); });
}

void CropOneByOnePanel::fillPresets(const QStringList& titles)
{
    ui->cropFramesPopUpBtn->clear();
    ui->cropFramesPopUpBtn->addItems(titles);
}

// Opening and ending.

void CropOneByOnePanel::beginSheet(const QString& batchWidthText, const QString& batchHeightText, bool saveToPics,
                                   Completion completion)
{
    completion_ = std::move(completion);
    ended_ = false;
    currentImgIndex_ = 0;
    ui->saveToPicsSwitch->setOn(saveToPics);
    placeSheet(this, parentWidget());
    open();
    showImageAt(0);
    const Size first = Utils::imgDimenssionsWithImageIOFromPath(imgPathsToProcess_.value(0));
    const bool bothEmpty = batchWidthText.isEmpty() && batchHeightText.isEmpty();
    const bool tooBig = textFieldDoubleValue(batchHeightText) > first.height
                        || textFieldDoubleValue(batchWidthText) > first.width;
    if (bothEmpty || tooBig) {
        makeCropViewFitImgBounds();
        updateCropSizeValues();
    } else {
        ui->cropSizeWidthTF->setText(batchWidthText);
        ui->cropSizeHeightTF->setText(batchHeightText);
    }
    // An image that cannot be measured has no side to offer.
    if (first.width >= 1 && first.height >= 1) {
        if (batchWidthText.isEmpty())
            ui->cropSizeWidthTF->setText(integerText(long(first.width)));
        if (batchHeightText.isEmpty())
            ui->cropSizeHeightTF->setText(integerText(long(first.height)));
    }
    sizeCropViewFromFields();
}

void CropOneByOnePanel::endSheet_returnCode(int returnCode)
{
    // Saves, skips and keys can all reach the end; the batch window hears of it once.
    if (ended_)
        return;
    ended_ = true;
    ++preparation_;
    *prepared_ = {};
    windowWillClose();
    done(returnCode);
    if (!completion_)
        return;
    Completion completion = std::move(completion_);
    QObject* context = parentWidget() ? static_cast<QObject*>(parentWidget()) : static_cast<QObject*>(this);
    dispatch::mainAsync(context, [completion, returnCode] { completion(returnCode); });
}

void CropOneByOnePanel::cancelAllClicked()
{
    currentImgIndex_ = 0;
    endSheet_returnCode(0);
}

void CropOneByOnePanel::reject()
{
    cancelAllClicked();
}

void CropOneByOnePanel::closeEvent(QCloseEvent* event)
{
    cancelAllClicked();
    event->accept();
}

void CropOneByOnePanel::windowWillClose()
{
    ui->imgToRotateOrCrop->setImage(nullptr);
    ui->cropFramesPopUpBtn->clear();
}

// Stepping through the list.

qint64 CropOneByOnePanel::preparedImgIndex() const
{
    return prepared_->ready ? prepared_->index : -1;
}

void CropOneByOnePanel::showImageAt(qint64 index)
{
    const QString path = imgPathsToProcess_.value(index);
    if (prepared_->ready && prepared_->index == index) {
        ui->imgToRotateOrCrop->setImage(prepared_->image, prepared_->picture);
    } else {
        // Not ready yet: the picture is made off the main thread and appears when it is.
        ui->imgToRotateOrCrop->setImageWithInterimPicture(path.isEmpty() ? nullptr : Image::fromFile(path), {});
    }
    makeCropViewFitImgBounds();
    updateCropSizeValues();
    prepareImageAt(index + 1);
}

void CropOneByOnePanel::prepareImageAt(qint64 index)
{
    // Whatever was prepared before is dropped: only the shown image and the next are held.
    const quint64 preparation = ++preparation_;
    *prepared_ = {};
    if (index < 0 || index >= imgPathsToProcess_.size())
        return;
    prepared_->index = index;
    const QString path = imgPathsToProcess_[index];
    QPointer<CropOneByOnePanel> self(this);
    dispatch::globalAsync(dispatch::Priority::Default, [self, path, preparation, index] {
        ListImageLoader::Prepared loaded = ListImageLoader::prepare(path);
        dispatch::mainAsync(qApp, [self, preparation, index, loaded = std::move(loaded)] {
            if (!self || self->preparation_ != preparation)
                return;
            *self->prepared_ = {index, loaded.image, loaded.picture, true};
        });
    });
}

void CropOneByOnePanel::advanceBy(qint64 step)
{
    if (ended_)
        return;
    currentImgIndex_ += step;
    ui->cropFramesPopUpBtn->setCurrentIndex(0);
    // Taken as unsigned, a step back from the first image is past the end too.
    if (quint64(currentImgIndex_) >= quint64(imgPathsToProcess_.size())) {
        cancelAllClicked();
        return;
    }
    showImageAt(currentImgIndex_);
}

void CropOneByOnePanel::skipThisImageAndMoveOnToTheNextOne()
{
    advanceBy(1);
}

void CropOneByOnePanel::goBackToPrevImage()
{
    advanceBy(-1);
}

// Geometry.

bool CropOneByOnePanel::imageMetrics(CropFrameGeometry::Metrics* metrics) const
{
    return CropFrameGeometry::measure(ui->imgToRotateOrCrop->image(), boundsOf(ui->imgToRotateOrCrop), metrics);
}

Rect CropOneByOnePanel::getImgRectInsideImgView() const
{
    return ui->imgToRotateOrCrop->imageRect();
}

Rect CropOneByOnePanel::getImgRect() const
{
    return convertRect(getImgRectInsideImgView(), ui->imgToRotateOrCrop, ui->imgCropView->parentWidget());
}

Rect CropOneByOnePanel::boundsFrameForCropView(CropView* cropView)
{
    return convertRect(getImgRectInsideImgView(), ui->imgToRotateOrCrop, cropView->parentWidget())
        .insetBy(-cropMargin, -cropMargin);
}

Rect CropOneByOnePanel::makeCropViewFitImgBounds()
{
    layOutNow(this);
    return fitCropViewToShownImage();
}

Rect CropOneByOnePanel::fitCropViewToShownImage()
{
    CropFrameGeometry::Metrics m;
    // An image that cannot be measured shows empty, with no frame to place from a size of 0.
    const bool measurable = imageMetrics(&m);
    ui->imgCropView->setVisible(measurable);
    if (measurable)
        ui->imgCropView->setFrame(boundsFrameForCropView(ui->imgCropView));
    return ui->imgCropView->frame();
}

QString CropOneByOnePanel::getcropImgSizeDimensions() const
{
    CropFrameGeometry::Metrics m;
    return imageMetrics(&m) ? CropFrameGeometry::cropSizeText(ui->imgCropView->cropFrame(), m) : QString();
}

void CropOneByOnePanel::updateCropSizeValues()
{
    const QStringList sides = getcropImgSizeDimensions().split(QLatin1Char('x'));
    ui->cropSizeWidthTF->setText(sides.size() == 2 ? sides[0] : QString());
    ui->cropSizeHeightTF->setText(sides.size() == 2 ? sides[1] : QString());
}

void CropOneByOnePanel::swapvaluesImgWH()
{
    writePixelSizeIntoFields(ui->imgToRotateOrCrop, ui->cropSizeWidthTF, ui->cropSizeHeightTF);
}

void CropOneByOnePanel::centerCropFrameInsideImgView()
{
    CropFrameGeometry::Metrics m;
    if (!imageMetrics(&m))
        return;
    CropView* cropView = ui->imgCropView;
    cropView->setFrame(cropView->ensureInsideBoundsFrame(boundsFrameForCropView(cropView)));
}

void CropOneByOnePanel::resizeImgView()
{
    placeImageViewToFit(ui->imgToRotateOrCrop);
    fitCropViewToShownImage();
}

void CropOneByOnePanel::showAccessDeclinedByUserAlert()
{
    Utils::showAccessDeclinedByUserAlert();
}

void CropOneByOnePanel::sizeCropViewFromFields()
{
    setCropFramePixelSize({textFieldFloatValue(ui->cropSizeWidthTF->text()), textFieldFloatValue(ui->cropSizeHeightTF->text())});
}

void CropOneByOnePanel::setCropFramePixelSize(Size size)
{
    CropFrameGeometry::Metrics m;
    if (!imageMetrics(&m))
        return;
    CropView* cropView = ui->imgCropView;
    cropView->setFrame(cropView->ensureInsideBoundsFrame(
        CropFrameGeometry::cropViewFrameForPixelSize(cropView->frame().origin, size, m, cropMargin)));
}

void CropOneByOnePanel::cropFrameWithAlignment(int alignment)
{
    CropFrameGeometry::Metrics m;
    if (!imageMetrics(&m))
        return;
    const Size frameSize = ui->imgCropView->frame().size;
    ui->imgCropView->setFrame(CropImgWC::getImgRectForImgRect_cropFrameSize_alignment(getImgRect(), frameSize, alignment));
    updateCropSizeValues();
}

void CropOneByOnePanel::changeCropAlignment(QWidget* sender)
{
    cropFrameWithAlignment(viewTag(sender));
}

void CropOneByOnePanel::draggedCroppedView()
{
    updateCropSizeValues();
}

bool CropOneByOnePanel::isTextFieldInFocus(const QLineEdit* field) const
{
    return field && field->window()->focusWidget() == field;
}

void CropOneByOnePanel::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    makeCropViewFitImgBounds();
}

// Presets and typed sides.

void CropOneByOnePanel::cropfrPopUpBtnAction()
{
    const auto wholeImage = [this] {
        makeCropViewFitImgBounds();
        updateCropSizeValues();
    };
    CropFrameGeometry::Metrics m;
    if (ui->cropFramesPopUpBtn->currentIndex() <= 0 || !imageMetrics(&m)) {
        wholeImage();
        return;
    }
    const Size pixels = m.pixels;
    const Size size = SizePresets::croFrSizeFromString_imgPixSize(ui->cropFramesPopUpBtn->currentText(), pixels,
                                                                  SizePresets::MissingSide::ImageSide);
    if (size.width > pixels.width || size.height > pixels.height) {
        QLabel* label = ui->imageSmallerThanFrameSelectedLbl;
        label->setText(imageSmallerMessage);
        dispatch::after(transientMessageMs, label, [label] { label->setText(QString()); });
        ui->cropFramesPopUpBtn->setCurrentIndex(0);
        wholeImage();
        return;
    }
    setCropFramePixelSize(size);
    updateCropSizeValues();
}

void CropOneByOnePanel::refreshCropSizeBtnAction()
{
    swapvaluesImgWH();
    makeCropViewFitImgBounds();
    ui->cropFramesPopUpBtn->setCurrentIndex(0);
    ui->cropFramesPopUpBtn->setEnabled(true);
}

void CropOneByOnePanel::textDidChange()
{
    CropFrameGeometry::Metrics m;
    if (!imageMetrics(&m))
        return;
    const Size pixels = m.pixels;
    if (ui->cropSizeHeightTF->text().isEmpty())
        ui->cropSizeHeightTF->setText(integerText(long(pixels.height)));
    if (ui->cropSizeWidthTF->text().isEmpty())
        ui->cropSizeWidthTF->setText(integerText(long(pixels.width)));
    for (auto [field, side] : {std::pair{ui->cropSizeWidthTF, pixels.width}, std::pair{ui->cropSizeHeightTF, pixels.height}})
        if (const QString within = sideTextWithin(field->text(), side); within != field->text())
            field->setText(within);
    sizeCropViewFromFields();
}

void CropOneByOnePanel::stepFieldsInFocus(int delta)
{
    const Size pixels = Utils::pixelSizeForImg(ui->imgToRotateOrCrop->image());
    for (auto [field, side] : {std::pair{ui->cropSizeWidthTF, pixels.width}, std::pair{ui->cropSizeHeightTF, pixels.height}}) {
        if (!isTextFieldInFocus(field))
            continue;
        const long next = textFieldIntegerValue(field->text()) + delta;
        // Up stops at the image's side, Down at one pixel: a side of 0 would be no crop at all.
        if (delta > 0 ? next <= long(side) : next >= 1) {
            field->setText(integerText(next));
            textDidChange();
        }
    }
}

// Crop and revert.

void CropOneByOnePanel::cropImage()
{
    ImageView* view = ui->imgToRotateOrCrop;
    CropView* cropView = ui->imgCropView;
    CropFrameGeometry::Metrics m;
    if (!imageMetrics(&m))
        return;
    const Rect inView = convertRect(cropView->cropFrame(), cropView, view);
    const Rect rect = EditorTransforms::imageRectForCropFrame(inView, getImgRectInsideImgView(), m.displayScale);
    std::shared_ptr<Image> cropped = EditorTransforms::cropImage_toRect(view->image(), rect);
    if (!cropped)
        return;
    view->setImageWithInterimPicture(cropped, {});
    makeCropViewFitImgBounds();
}

void CropOneByOnePanel::revertCropChanges()
{
    const QString path = imgPathsToProcess_.value(currentImgIndex_);
    std::shared_ptr<Image> reverted = path.isEmpty() ? nullptr : EditorTransforms::revertedImage(path);
    if (!reverted)
        return;
    ui->imgToRotateOrCrop->setImageWithInterimPicture(reverted, {});
    makeCropViewFitImgBounds();
    updateCropSizeValues();
}

// Saving.

void CropOneByOnePanel::saveCropRotateResult()
{
    if (ended_ || saving_)
        return;
    const QString path = imgPathsToProcess_.value(currentImgIndex_);
    if (path.isEmpty()) {
        logLine("Current image path is nil");
        return;
    }
    if (ui->saveToPicsSwitch->isOn()) {
        writeThenAdvance(EditorOutput::picturesPathForSave(path), false);
        return;
    }
    const QFileInfo source(path);
    const QString chosen = SavePanelPresenter::shared().runModal(
        {Utils::getSavePanelURL().toLocalFile(), source.completeBaseName(), {source.suffix()}});
    if (!chosen.isEmpty())
        writeThenAdvance(chosen, true);
}

void CropOneByOnePanel::writeThenAdvance(const QString& destPath, bool fromPanel)
{
    const std::shared_ptr<Image> image = ui->imgToRotateOrCrop->image();
    const QString source = imgPathsToProcess_.value(currentImgIndex_);
    saving_ = true;
    QPointer<CropOneByOnePanel> self(this);
    // Encoding a large photo takes a while: the sheet stays responsive and steps on once it is written.
    dispatch::globalAsync(dispatch::Priority::Default, [self, image, source, destPath, fromPanel] {
        const EditorOutput::WriteResult result = EditorOutput::saveInSourceFormat(image, source, destPath);
        dispatch::mainAsync(qApp, [self, result, destPath, fromPanel] {
            if (!self)
                return;
            self->saving_ = false;
            if (!result.written) {
                if (fromPanel)
                    Utils::showBasicAlertwithTitle_andInformText(
                        QStringLiteral("%1 could not be saved").arg(QFileInfo(destPath).fileName()),
                        QStringLiteral("There's probably not enough space or there's some sort of 'file write' "
                                       "restriction on the destination folder. \n\nTry choosing another save destination."));
                return;
            }
            self->skipThisImageAndMoveOnToTheNextOne();
            const QString folder = QFileInfo(destPath).absolutePath();
            if (fromPanel && Utils::revealImgsInFinderSwitchValue()
                && QDir::cleanPath(folder) != QDir::cleanPath(Utils::getDesktopFolderPath()))
                Utils::revealInFinder(destPath);
        });
    });
}

void CropOneByOnePanel::saveToPicsSwAction()
{
    Utils::setSaveImgsToPics(ui->saveToPicsSwitch->isOn());
}

void CropOneByOnePanel::revealTavrikPicsSavefolder()
{
    Utils::openTavrikPicturesFolder();
}

// Keys.

void CropOneByOnePanel::keyPressEvent(QKeyEvent* event)
{
    keyDown(event);
}

void CropOneByOnePanel::eventHappened(QKeyEvent* event)
{
    keyDown(event);
}

void CropOneByOnePanel::keyDown(QKeyEvent* event)
{
    CropView* cropView = ui->imgCropView;
    Point move;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: cropImage(); break;
    case Qt::Key_Left: move = {-1, 0}; break;
    case Qt::Key_Right: move = {1, 0}; break;
    case Qt::Key_Down: move = {0, -1}; break;
    case Qt::Key_Up: move = {0, 1}; break;
    default: break;
    }
    if ((move.x != 0 || move.y != 0) && cropView->isVisible()) {
        Rect frame = cropView->frame();
        frame.origin = {frame.origin.x + move.x, frame.origin.y + move.y};
        cropView->setFrame(cropView->ensureInsideBoundsFrame(frame));
    }
    if (isCommand(event, Qt::Key_W))
        cancelAllClicked();
    if (isCommand(event, Qt::Key_Z))
        revertCropChanges();
    if (isCommand(event, Qt::Key_S))
        saveCropRotateResult();
    event->accept();
}

bool CropOneByOnePanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress)
        return control_textView_doCommandBySelector(field, static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool CropOneByOnePanel::control_textView_doCommandBySelector(QLineEdit*, QKeyEvent* event)
{
    if (isReturn(event)) {
        cropImage();
        return true;
    }
    if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier) {
        stepFieldsInFocus(1);
        return true;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        stepFieldsInFocus(-1);
        return true;
    }
    if (isCommand(event, Qt::Key_Z)) {
        revertCropChanges();
        return true;
    }
    if (isCommand(event, Qt::Key_S)) {
        saveCropRotateResult();
        return true;
    }
    return false;
}
