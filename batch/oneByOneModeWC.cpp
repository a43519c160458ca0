#include "oneByOneModeWC.h"

#include "AKPaintView.h"
#include "CropImgWC.h"
#include "EditorOutlets.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "ListImageLoader.h"
#include "Log.h"
#include "Sheet.h"
#include "TextFieldValue.h"
#include "Utils.h"
#include "ui_oneByOneModeWC.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QSignalBlocker>

oneByOneModeWC::oneByOneModeWC(QWidget* parentWindow)
    : ImageEditorBase(parentWindow, Qt::Dialog), form_(std::make_unique<Ui::oneByOneModeWC>()), fit_(this)
{
    form_->setupUi(this);
    designedSize_ = size();
    setDesignedMinimumSize(minimumSize());
    takeOutlets(EditorOutlets::of(*form_));
    loader_ = new ListImageLoader(this);

    connect(form_->skipBtn, &QAbstractButton::clicked, this, &oneByOneModeWC::skipThisImageAndMoveOnToTheNextOne);
    connect(form_->backBtn, &QAbstractButton::clicked, this, &oneByOneModeWC::goBackToPrevImage);
    connect(form_->cancelBtn, &QAbstractButton::clicked, this, &oneByOneModeWC::cancelAllClicked);
    // A file whose pixels fail to decode after it was shown: the sheet shows it empty.
    connect(ui->imgToRotateOrCrop, &ImageView::imageUnreadable, this, &oneByOneModeWC::fitFrameAndFieldsToShownImage);
}

oneByOneModeWC::~oneByOneModeWC() = default;

void oneByOneModeWC::setDesignedMinimumSize(QSize size)
{
    setMinimumSize(size);
    // The editor's controls with each bar on two rows, the image area still of use, and the
    // sheet's own buttons below.
    const QSize compact = CropImgWC::compactSize + QSize(0, form_->sheetNavLayout->sizeHint().height() + layout()->spacing());
    fit_.setMinimumSizes(size, compact);
}

void oneByOneModeWC::beginSheetInside(QWidget* batchWindow, const QRect& area, std::function<void(int)> completion)
{
    fit_.fitMinimumSizeTo(area);
    resize(designedSize_);
    ::beginSheet(this, batchWindow, std::move(completion));
    fit_.placeInside(area, false);
}

QAbstractButton* oneByOneModeWC::skipBtn() const { return form_->skipBtn; }
QAbstractButton* oneByOneModeWC::backBtn() const { return form_->backBtn; }
QAbstractButton* oneByOneModeWC::cancelBtn() const { return form_->cancelBtn; }

QString oneByOneModeWC::pathAt(qint64 index) const
{
    return index >= 0 && index < imgPathsToProcess_.size() ? imgPathsToProcess_[index] : QString();
}

QString oneByOneModeWC::sourcePath() const
{
    return pathAt(currentImgIndex_);
}

QString oneByOneModeWC::preparedImagePath() const
{
    return loader_->preparedPath();
}

QString oneByOneModeWC::startShowingCurrentItem()
{
    startNewImage();
    const QString path = sourcePath();
    setWindowTitle(QFileInfo(path).fileName());
    return path;
}

void oneByOneModeWC::fitFrameAndFieldsToShownImage()
{
    makeCropViewFitImgBounds();
    updateCropSizeValues();
    // An unreadable item has no size to show, nor the last image's.
    if (!ui->imgToRotateOrCrop->image()) {
        ui->cropSizeWidthTF->clear();
        ui->cropSizeHeightTF->clear();
    }
}

void oneByOneModeWC::showCurrentImage(std::function<void()> shown)
{
    const QString path = startShowingCurrentItem();
    const QString next = pathAt(currentImgIndex_ + 1);
    const bool prepared = !path.isEmpty() && loader_->preparedPath() == path;
    if (!prepared && showsUnpreparedItemsAtOnce()) {
        ui->imgToRotateOrCrop->setImageWithInterimPicture(path.isEmpty() ? nullptr : Image::fromFile(path), {});
        fitFrameAndFieldsToShownImage();
        loader_->request({}, next, {});
        if (shown)
            shown();
        return;
    }
    // Nothing of the previous image stays on screen to be cropped or saved under this name, nor
    // its size in the fields; an unreadable file leaves them so.
    if (!prepared) {
        ui->imgToRotateOrCrop->setImage(nullptr);
        fitFrameAndFieldsToShownImage();
    }
    const quint64 generation = imageGeneration();
    loader_->request(path, next, [this, generation, shown = std::move(shown)](ListImageLoader::Prepared loaded) {
        if (generation != imageGeneration())
            return;
        ui->imgToRotateOrCrop->setImage(loaded.image, loaded.picture);
        fitFrameAndFieldsToShownImage();
        if (shown)
            shown();
    });
}

void oneByOneModeWC::applyOpeningCropSize(const QString& widthText, const QString& heightText)
{
    const Size pixels = Utils::pixelSizeForImg(ui->imgToRotateOrCrop->image());
    const bool fits = (widthText.isEmpty() && heightText.isEmpty()) || textFieldDoubleValue(heightText) > pixels.height
                      || textFieldDoubleValue(widthText) > pixels.width;
    if (fits) {
        makeCropViewFitImgBounds();
        updateCropSizeValues();
    } else {
        ui->cropSizeWidthTF->setText(widthText);
        ui->cropSizeHeightTF->setText(heightText);
    }
    // An image that cannot be measured has no side to offer.
    if (pixels.width < 1 || pixels.height < 1)
        return;
    if (widthText.isEmpty())
        ui->cropSizeWidthTF->setText(QString::number(long(pixels.width)));
    if (heightText.isEmpty())
        ui->cropSizeHeightTF->setText(QString::number(long(pixels.height)));
    // The crop frame takes the fields' size, as typing it would.
    textDidChange();
}

// Moving along the list.

void oneByOneModeWC::moveBy(qint64 step)
{
    if (ended_)
        return;
    currentImgIndex_ += step;
    {
        const QSignalBlocker quiet(ui->cropFramesPopUpBtn);
        ui->cropFramesPopUpBtn->setCurrentIndex(0);
    }
    // Tested unsigned: back from the first image, at -1, is past the end too.
    if (quint64(currentImgIndex_) >= quint64(imgPathsToProcess_.size())) {
        cancelAllClicked();
        return;
    }
    showCurrentImage();
}

void oneByOneModeWC::skipThisImageAndMoveOnToTheNextOne()
{
    moveBy(1);
}

void oneByOneModeWC::goBackToPrevImage()
{
    moveBy(-1);
}

void oneByOneModeWC::cancelAllClicked()
{
    currentImgIndex_ = 0;
    ended_ = true;
    loader_->cancel();
    endSheet(this, 0);
}

void oneByOneModeWC::closeEvent(QCloseEvent* event)
{
    windowWillClose();
    cancelAllClicked();
    event->accept();
}

void oneByOneModeWC::windowWillClose()
{
    clearForClose();
}

void oneByOneModeWC::resizeImgView()
{
    logLine("dpiForWindow > %f", Utils::dpiForWindow(this));
    ImageEditorBase::resizeImgView();
}
