#include "oneByOneModeWC.h"

#include "AKPaintView.h"
#include "EditorOutlets.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "ListImageLoader.h"
#include "Log.h"
#include "Sheet.h"
#include "TextFieldValue.h"
#include "Utils.h"
#include "ui_oneByOneModeWC.h"

#include <QDialog>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QVBoxLayout>

oneByOneModeWC::oneByOneModeWC(QWidget* parentWindow)
    : ImageEditorBase(new QDialog(parentWindow), Qt::Widget), form_(std::make_unique<Ui::oneByOneModeWC>())
{
    sheetWindow_ = static_cast<QDialog*>(parentWidget());
    auto* layout = new QVBoxLayout(sheetWindow_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    form_->setupUi(this);
    takeOutlets(EditorOutlets::of(*form_));
    loader_ = new ListImageLoader(this);

    connect(form_->skipBtn, &QAbstractButton::clicked, this, &oneByOneModeWC::skipThisImageAndMoveOnToTheNextOne);
    connect(form_->backBtn, &QAbstractButton::clicked, this, &oneByOneModeWC::goBackToPrevImage);
    connect(form_->cancelBtn, &QAbstractButton::clicked, this, &oneByOneModeWC::cancelAllClicked);
    // The dialog's own ways of closing (its close button, Escape) end the sheet like cancel does.
    connect(sheetWindow_, &QDialog::rejected, this, [this] {
        windowWillClose();
        cancelAllClicked();
    });
}

oneByOneModeWC::~oneByOneModeWC() = default;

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

void oneByOneModeWC::showCurrentImage(std::function<void()> shown)
{
    startNewImage();
    const QString path = sourcePath();
    sheetWindow_->setWindowTitle(QFileInfo(path).fileName());
    const quint64 generation = imageGeneration();
    const auto show = [this, generation, shown = std::move(shown)](ListImageLoader::Prepared prepared) {
        if (generation != imageGeneration())
            return;
        ui->imgToRotateOrCrop->setImage(prepared.image, prepared.picture);
        // An unreadable item has no size to show, nor the last image's.
        if (!prepared.image) {
            ui->cropSizeWidthTF->clear();
            ui->cropSizeHeightTF->clear();
        }
        makeCropViewFitImgBounds();
        updateCropSizeValues();
        if (shown)
            shown();
    };
    if (loader_->preparedPath() != path || path.isEmpty()) {
        // Nothing of the previous image stays on screen to be cropped or saved under this name,
        // nor its size in the fields; an unreadable file leaves them so.
        ui->imgToRotateOrCrop->setImage(nullptr);
        ui->cropSizeWidthTF->clear();
        ui->cropSizeHeightTF->clear();
        makeCropViewFitImgBounds();
    }
    loader_->request(path, pathAt(currentImgIndex_ + 1), show);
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
    loader_->cancel();
    endSheet(sheetWindow_, 0);
}

void oneByOneModeWC::windowWillClose()
{
    clearForClose();
}

void oneByOneModeWC::resizeImgView()
{
    logLine("dpiForWindow > %f", Utils::dpiForWindow(sheetWindow_));
    ImageEditorBase::resizeImgView();
}
