/*
 * Builds the batch window's controls and the behaviour they share: size-field validation, arrow
 * stepping and Enter in the fields, the compression slider's snapping, the busy state and the
 * choice of a destination folder. windowDidLoad sets up the fields, the spinner and the event
 * filters, then connectControls wires each control to its action. openPnlDestPathSenderTag asks
 * for a folder and dispatches on the sender's tag to the resize, rename, convert or crop run.
 * showProcessingProgressLabelTxt_showNumOfImgs is the one switch between busy and idle; it stores
 * stillrunninOper_, which the Close shortcut checks.
 */
#include "MultiResizeConvrtWC.h"

#include "Alert.h"
#include "ContextHelp.h"
#include "Defaults.h"
#include "FolderPanel.h"
#include "ITSwitch.h"
#include "OnlyIntegerValueFormatter.h"
#include "Popover.h"
#include "ProgressIndicator.h"
#include "TextFieldValue.h"
#include "Utils.h"
#include "ViewHelpers.h"
#include "ViewTag.h"
#include "Workspace.h"
#include "ui_MultiResizeConvrtWC.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QUrl>
#include <cmath>

namespace {

// Enough digits for any side an image can have.
constexpr int sizeFieldDigits = 5;
// Shown by both the resize and the crop help buttons through showHintForCropResizeTxtFlds.
const QString sizeFieldsHint = QStringLiteral(
    "One of the values can be left empty.\n\nTo trigger action just press Enter,\nwhile one of the textfields is active");

} // namespace

MultiResizeConvrtWC::MultiResizeConvrtWC(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::MultiResizeConvrtWC>()), fit_(this)
{
    ui->setupUi(this);
    windowDidLoad();
}

MultiResizeConvrtWC::~MultiResizeConvrtWC() = default;

// The list view shows file names only, one row per path in the same order, while the full paths
// stay in imgsToResConvrt_ for the runs.
void MultiResizeConvrtWC::setImgsToResConvrt(const QStringList& paths)
{
    imgsToResConvrt_ = paths;
    ui->imgsListView->clear();
    for (const QString& path : paths)
        ui->imgsListView->addItem(QFileInfo(path).fileName());
}

// Outlets.
QLabel* MultiResizeConvrtWC::emptyContviewLbl() const { return ui->emptyContviewLbl; }
ProgressIndicator* MultiResizeConvrtWC::progIndic() const { return ui->progIndic; }
QListWidget* MultiResizeConvrtWC::imgsListView() const { return ui->imgsListView; }
ITSwitch* MultiResizeConvrtWC::saveImgsToPicsSwitch() const { return ui->saveImgsToPicsSwitch; }
QCheckBox* MultiResizeConvrtWC::mergeIntoOnePDF() const { return ui->mergeIntoOnePDF; }
QLineEdit* MultiResizeConvrtWC::widthTextField() const { return ui->widthTextField; }
QLineEdit* MultiResizeConvrtWC::heightTextField() const { return ui->heightTextField; }
QComboBox* MultiResizeConvrtWC::multiResizePopUpBtn() const { return ui->multiResizePopUpBtn; }
ITSwitch* MultiResizeConvrtWC::proporResizeSwitch() const { return ui->proporResizeSwitch; }
QAbstractButton* MultiResizeConvrtWC::resizeDoneBtn() const { return ui->resizeDoneBtn; }
QSlider* MultiResizeConvrtWC::compressFactorSlider() const { return ui->compressFactorSlider; }
QLabel* MultiResizeConvrtWC::comprFactorLbl() const { return ui->comprFactorLbl; }
QLineEdit* MultiResizeConvrtWC::renameImageTxtFld() const { return ui->renameImageTxtFld; }
QLineEdit* MultiResizeConvrtWC::renamePrefix() const { return ui->renamePrefix; }
QLineEdit* MultiResizeConvrtWC::renameSufix() const { return ui->renameSufix; }
ITSwitch* MultiResizeConvrtWC::removeSourceAfterRename() const { return ui->removeSourceAfterRename; }
QAbstractButton* MultiResizeConvrtWC::renameImgsBtn() const { return ui->renameImgsBtn; }
QLineEdit* MultiResizeConvrtWC::cropWidthTxtFld() const { return ui->cropWidthTxtFld; }
QLineEdit* MultiResizeConvrtWC::cropHightTxtFld() const { return ui->cropHightTxtFld; }
QComboBox* MultiResizeConvrtWC::cropFrameAllignmentPopBtn() const { return ui->cropFrameAllignmentPopBtn; }
ITSwitch* MultiResizeConvrtWC::cropPreviewSwitch() const { return ui->cropPreviewSwitch; }
QAbstractButton* MultiResizeConvrtWC::startCropBtn() const { return ui->startCropBtn; }
ITSwitch* MultiResizeConvrtWC::useIMGsrcAsSavePath() const { return ui->useIMGsrcAsSavePath; }
QAbstractButton* MultiResizeConvrtWC::oneByOneBtn() const { return ui->oneByOneBtn; }

// Matches by view tag among the five convert buttons and gives nullptr for any other tag;
// connectControls connects whatever this returns for tags 1 to 5, so each of those tags must sit
// on one of these buttons.
QAbstractButton* MultiResizeConvrtWC::convertButton(int tag) const
{
    for (QAbstractButton* button : {ui->convertPngBtn, ui->convertJpegBtn, ui->convertBmpBtn, ui->convertTiffBtn,
                                    ui->convertPdfBtn})
        if (viewTag(button) == tag)
            return button;
    return nullptr;
}

void MultiResizeConvrtWC::windowDidLoad()
{
    // The four size fields take integers of at most sizeFieldDigits digits, so a typed side stays
    // at or below 99999.
    for (QLineEdit* field : {ui->widthTextField, ui->heightTextField, ui->cropWidthTxtFld, ui->cropHightTxtFld}) {
        auto* formatter = new OnlyIntegerValueFormatter(field);
        formatter->setMaximumLength(sizeFieldDigits);
        field->setValidator(formatter);
    }
    // The window filters key presses on these fields before the fields get them, so eventFilter
    // can handle arrows and Enter.
    for (QLineEdit* field : {ui->widthTextField, ui->heightTextField, ui->cropWidthTxtFld, ui->cropHightTxtFld,
                             ui->renamePrefix, ui->renameImageTxtFld, ui->renameSufix})
        field->installEventFilter(this);
    ui->progIndic->setStyle(ProgressIndicator::Style::Spinning);
    // The status line keeps its place when the spinner comes and goes.
    QSizePolicy spinnerPolicy = ui->progIndic->sizePolicy();
    // Keeping the hidden spinner's space stops the status line from shifting each time the busy
    // state starts or ends.
    spinnerPolicy.setRetainSizeWhenHidden(true);
    ui->progIndic->setSizePolicy(spinnerPolicy);
    ui->progIndic->hide();
    ui->useIMGsrcAsSavePath->hide();
    connectControls();
}

void MultiResizeConvrtWC::connectControls()
{
    connect(ui->compressFactorSlider, &QSlider::valueChanged, this, &MultiResizeConvrtWC::sliderValueChanged);
    ui->saveImgsToPicsSwitch->setAction([this](ITSwitch* sender) { saveToPicsSwitchAction(sender); });
    ui->proporResizeSwitch->setAction([this](ITSwitch*) { proporResizeSwAction(); });
    connect(ui->revealPicsFolderBtn, &QAbstractButton::clicked, this, &MultiResizeConvrtWC::revealTavrikPicsSavefolder);
    connect(ui->oneByOneBtn, &QAbstractButton::clicked, this, &MultiResizeConvrtWC::oneByoneModeAction);
    // QComboBox::activated fires only on a user's choice, so controlTextDidChange resetting the
    // index to 0 does not call multiResizePopBtnValuChanged.
    connect(ui->multiResizePopUpBtn, &QComboBox::activated, this, &MultiResizeConvrtWC::multiResizePopBtnValuChanged);
    for (QAbstractButton* help : {static_cast<QAbstractButton*>(ui->resizeHelpBtn), static_cast<QAbstractButton*>(ui->cropHelpBtn)})
        connect(help, &QAbstractButton::clicked, this, [this, help] { showHintForCropResizeTxtFlds(help); });
    connect(ui->resizeDoneBtn, &QAbstractButton::clicked, this, [this] { doneBtnPressed(ui->resizeDoneBtn); });
    connect(ui->renameImgsBtn, &QAbstractButton::clicked, this, [this] { renameImgsPressed(ui->renameImgsBtn); });
    connectCropControls();
    // Tags 1 to 5 are the same tags openPnlDestPathSenderTag routes to convertMulti_andConvrtTag.
    for (int tag = 1; tag <= 5; ++tag) {
        QAbstractButton* button = convertButton(tag);
        connect(button, &QAbstractButton::clicked, this, [this, button] { convrtImgAction(button); });
    }
    // textEdited fires only on typing, not on setText, which is why doCommand calls
    // controlTextDidChange itself after stepping a value.
    for (QLineEdit* field : {ui->widthTextField, ui->heightTextField})
        connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
}

// Busy state.

void MultiResizeConvrtWC::showProcessingProgressLabelTxt_showNumOfImgs(const QString& text, bool showNumOfImgs)
{
    // Busy needs a non-null text and no count: {} is null and gives idle with an empty line, while
    // QString("") is not null and gives busy with a blank line.
    const bool busy = !showNumOfImgs && !text.isNull();
    stillrunninOper_ = busy;
    if (showNumOfImgs)
        ui->emptyContviewLbl->setText(QStringLiteral("%1 images to process").arg(imgsToResConvrt_.size()));
    else
        ui->emptyContviewLbl->setText(busy ? text : QString());
    ui->progIndic->setVisible(busy);
    if (busy)
        ui->progIndic->startAnimation();
    else
        ui->progIndic->stopAnimation();
    // Every child control is disabled or re-enabled with the busy flag, so no second operation can
    // start while one runs.
    disableSubviews(this, busy);
}

// Destination.

QString MultiResizeConvrtWC::picturesDestination()
{
    Utils::createTavrikFolderInsidePicturesIfNeeded();
    return Utils::tavrikFolderInsidePictures();
}

void MultiResizeConvrtWC::openPnlDestPathSenderTag(int tag)
{
    // The panel opens at the last folder saved to; a cancel puts the image count back on the
    // status line and nothing runs.
    const QString folder = FolderPanelPresenter::shared().runModal(
        {QStringLiteral("Save result to..."), Utils::getOpenPanelURL().toLocalFile()});
    if (folder.isEmpty()) {
        showProcessingProgressLabelTxt_showNumOfImgs({}, true);
        return;
    }
    // Remembered so the next panel opens in the folder just chosen.
    Utils::overWriteOpenPanelLastSaveURL(folder);
    // Tag 333 is crop, 1 to 5 convert, 111 rename and 222 resize; any other tag does nothing after
    // the folder is chosen. Crop runs only when at least one crop side was typed.
    if (tag == 333) {
        if (!ui->cropWidthTxtFld->text().isEmpty() || !ui->cropHightTxtFld->text().isEmpty())
            cropMultiImgs_alignment_shouldPReview(folder, ui->cropFrameAllignmentPopBtn->currentIndex(),
                                                  ui->cropPreviewSwitch->isOn());
    } else if (tag >= 1 && tag <= 5) {
        convertMulti_andConvrtTag(folder, tag);
    } else if (tag == 111) {
        renameMulti(folder);
    } else if (tag == 222) {
        resizeMultiImgs(folder);
    }
}

// Fields.

bool MultiResizeConvrtWC::eventFilter(QObject* watched, QEvent* event)
{
    // A key that doCommand handles is swallowed and never reaches the field; every other event
    // goes on as usual.
    if (event->type() == QEvent::KeyPress)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            if (doCommand(field, static_cast<QKeyEvent*>(event)->key()))
                return true;
    return QWidget::eventFilter(watched, event);
}

bool MultiResizeConvrtWC::doCommand(QLineEdit* field, int key)
{
    const bool resizeField = field == ui->widthTextField || field == ui->heightTextField;
    const bool cropField = field == ui->cropWidthTxtFld || field == ui->cropHightTxtFld;
    // Arrows and Enter are consumed on every watched field, also where nothing is done, such as
    // the rename fields or an unfocused field.
    switch (key) {
    case Qt::Key_Up:
        // At most four characters keeps the result within five digits: "9999" steps to 10000,
        // while "99999" is not stepped.
        if (resizeField && isTextFieldInFocus(field) && field->text().size() <= 4) {
            field->setText(QString::number(textFieldIntegerValue(field->text()) + 1));
            controlTextDidChange(field);
        }
        return true;
    case Qt::Key_Down:
        // Steps down only above 1, so the smallest stepped value is 1: "2" becomes "1" and "1"
        // stays.
        if (resizeField && isTextFieldInFocus(field) && textFieldDoubleValue(field->text()) > 1) {
            field->setText(QString::number(textFieldIntegerValue(field->text()) - 1));
            controlTextDidChange(field);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Focus leaves the field before the run starts, which disables every control.
        if (resizeField) {
            field->clearFocus();
            doneBtnPressed(ui->resizeDoneBtn);
        } else if (cropField) {
            field->clearFocus();
            startCroppingMultiFiles(ui->startCropBtn);
        }
        return true;
    default:
        return false;
    }
}

void MultiResizeConvrtWC::controlTextDidChange(QLineEdit* field)
{
    // With proportional resize on, typing one side clears the other; with it off, the preset
    // pop-up goes back to its first entry because the sides were typed by hand.
    if (ui->proporResizeSwitch->isOn()) {
        if (field == ui->widthTextField)
            ui->heightTextField->clear();
        else if (field == ui->heightTextField)
            ui->widthTextField->clear();
    } else if (ui->multiResizePopUpBtn->currentIndex() != 0) {
        ui->multiResizePopUpBtn->setCurrentIndex(0);
    }
}

bool MultiResizeConvrtWC::isTextFieldInFocus(const QLineEdit* field) const
{
    // Compares with the focus widget of the field's own window, so a field counts as focused only
    // in the window that holds it.
    return field && field->window()->focusWidget() == field;
}

void MultiResizeConvrtWC::showHintForCropResizeTxtFlds(QWidget* sender)
{
    showContextHelp(sender, sizeFieldsHint);
}

// Slider and switches.

void MultiResizeConvrtWC::sliderValueChanged()
{
    // The step is 5 from the first slider move onwards, since stepValue_ starts at 0.
    if (stepValue_ == 0)
        stepValue_ = 5;
    QSlider* slider = ui->compressFactorSlider;
    {
        const QSignalBlocker quiet(slider);
        // Snaps to the nearest multiple of the step: 37 gives 7.4, rounded to 7, so 35; 38 gives
        // 7.6, rounded to 8, so 40. The blocker stops this setValue from calling this slot again.
        slider->setValue(int(stepValue_ * std::round(float(slider->value()) / stepValue_)));
    }
    // The label shows the snapped value, not the raw one.
    ui->comprFactorLbl->setText(QStringLiteral("%1%").arg(slider->value()));
}

void MultiResizeConvrtWC::saveToPicsSwitchAction(ITSwitch* sender)
{
    Utils::setSaveImgsToPics(sender->isOn());
}

void MultiResizeConvrtWC::revealTavrikPicsSavefolder()
{
    Utils::openTavrikPicturesFolder();
}

void MultiResizeConvrtWC::showAccessDeclinedByUserAlert()
{
    Utils::showAccessDeclinedByUserAlert();
}

// Closing.

void MultiResizeConvrtWC::keyPressEvent(QKeyEvent* event)
{
    // While an operation runs, the Close shortcut is swallowed and the window stays; otherwise the
    // status line is emptied before the window closes.
    if (event->matches(QKeySequence::Close)) {
        // A running operation keeps its window.
        if (!stillrunninOper_) {
            showProcessingProgressLabelTxt_showNumOfImgs({}, false);
            close();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void MultiResizeConvrtWC::closeEvent(QCloseEvent* event)
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::closeEvent(event);
}
