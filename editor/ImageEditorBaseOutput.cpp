// What the editor writes: the compression pop-over with its convert buttons, the save button, the
// PDF export, their busy indicators and the report or the failure alert after each write. Every
// control and switch is read on the main thread when the user acts; encoding and writing run on
// the global queues, and the report comes back to the main thread.

#include "ImageEditorBase.h"

#include "AKPaintView.h"
#include "Dispatch.h"
#include "EditorSaveReport.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "Popover.h"
#include "ProgressIndicator.h"
#include "SavePanel.h"
#include "Utils.h"
#include "ViewTag.h"
#include "WidgetFrames.h"
#include "EditorOutlets.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace {

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

EditorSaveReport::ReportSwitches reportSwitches()
{
    return {Utils::revealImgsInFinderSwitchValue(), Utils::enableUserNotifWhenDoneSwitchValue()};
}

} // namespace

void ImageEditorBase::connectOutputControls()
{
    connect(ui->convertBtn, &QAbstractButton::clicked, this, [this] { showConvertCompressPopover(ui->convertBtn); });
    connect(ui->compressFactorSlider, &QSlider::valueChanged, this, &ImageEditorBase::sliderValueChanged);
    for (QAbstractButton* button :
         {ui->convertPngBtn, ui->convertJpegBtn, ui->convertBmpBtn, ui->convertTiffBtn, ui->convertPdfBtn})
        connect(button, &QAbstractButton::clicked, this, [this, button] { convrtImgAction(button); });
    connect(ui->saveBtn, &QAbstractButton::clicked, this, &ImageEditorBase::saveCropRotateResult);
}

AKPaintSnapshot ImageEditorBase::strokesForOutput()
{
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    if (!edited || !paintView()->hasDrawings() || !ui->cropVisblSwitch->isOn())
        return {};
    return paintView()->snapshotWithSize(Utils::pixelSizeForImg(edited));
}

// The compression pop-over.

void ImageEditorBase::writeShareFile(std::function<void(const QString& written)> then)
{
    showShareProgress(true);
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    const AKPaintSnapshot strokes = strokesForOutput();
    const QString source = sourcePath();
    const quint64 generation = imageGeneration_;
    const QPointer<ImageEditorBase> self(this);
    dispatch::globalAsync(dispatch::Priority::High, [self, edited, strokes, source, generation, then = std::move(then)] {
        const EditorOutput::WriteResult result =
            EditorOutput::writeShareFile(EditorOutput::outputImage(edited, strokes), source);
        // The application carries the call: the window may be gone by the time it runs.
        dispatch::mainAsync(qApp, [self, result, generation, then] {
            // The write is over whatever image is shown now: Save, Convert and Share wait no more.
            if (self)
                self->showShareProgress(false);
            if (!result.written) {
                EditorSaveReport::alertNotShared(result.path, result.failure);
                return;
            }
            // The file was written for the image shown when it started: not one to offer for another.
            if (!self || self->imageGeneration_ != generation)
                return;
            self->sharePath_ = result.path;
            then(result.path);
        });
    });
}

void ImageEditorBase::showConvertCompressPopover(QWidget* sender)
{
    // Conversions start from the edited image itself, so the pop-over needs nothing written first.
    Popover* popover = compressSinglePopOver();
    if (popover->isShown()) {
        popover->close();
        return;
    }
    comprFactorLbl()->setText(QStringLiteral("%1%").arg(compressFactorSlider()->value()));
    QWidget* view = sender ? sender : ui->convertBtn;
    popover->showRelativeToRect(sender ? boundsOf(view) : Rect{}, view, Popover::Edge::MinY);
}

void ImageEditorBase::sliderValueChanged()
{
    if (stepValue_ == 0)
        stepValue_ = 5;
    snapToStep(ui->compressFactorSlider, stepValue_);
    ui->comprFactorLbl->setText(QStringLiteral("%1%").arg(ui->compressFactorSlider->value()));
}

// Convert and export.

void ImageEditorBase::convrtImgAction(QWidget* sender)
{
    const float slider = float(ui->compressFactorSlider->value());
    const int tag = viewTag(sender);
    if (tag < EditorOutput::ConvertToPNG || tag > EditorOutput::ConvertToPDF)
        return;
    if (const std::optional<unsigned> type = EditorOutput::fileTypeForConvertTag(tag))
        convertImg2Type_comprFactor(*type, EditorOutput::compressionFactorForSlider(slider));
    else
        exportImgAsPDF();
}

void ImageEditorBase::writeThenFinish(std::function<EditorOutput::WriteResult()> write, bool report, bool mayClose)
{
    showProcessingProgress(true);
    const EditorSaveReport::ReportSwitches switches = reportSwitches();
    const bool closeAfter = mayClose && Utils::closeShareSwitchValue();
    const QPointer<ImageEditorBase> self(this);
    dispatch::globalAsync(dispatch::Priority::Default, [self, write = std::move(write), switches, report, closeAfter] {
        const EditorOutput::WriteResult result = write();
        dispatch::mainAsync(qApp, [self, result, switches, report, closeAfter] {
            if (self)
                self->showProcessingProgress(false);
            EditorSaveReport::finishWrite(result, switches, report);
            // Only a written file closes the window: closing it after a failure would throw the
            // edits away.
            if (self && closeAfter && result.written)
                self->close();
        });
    });
}

void ImageEditorBase::convertImg2Type_comprFactor(unsigned fileType, float factor)
{
    // The PNG rewrite wants a zlib factor from 0 to 1: the slider's share of its range.
    const float pngRewriteFactor = float(ui->compressFactorSlider->value()) / 100.0f;
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    const AKPaintSnapshot strokes = strokesForOutput();
    const QString source = sourcePath();
    const auto convertTo = [=](const EditorOutput::Destination& dest) {
        return [=] {
            return EditorOutput::convertImage(EditorOutput::outputImage(edited, strokes), source, fileType, factor,
                                              pngRewriteFactor, dest);
        };
    };
    if (ui->saveToPicturesSwitch->isOn()) {
        writeThenFinish(convertTo(EditorOutput::picturesDestinationForConversion(source, fileType)), true,
                        conversionMayCloseWindow());
        return;
    }
    const QString dest = SavePanelPresenter::shared().runModal(
        {Utils::getSavePanelURL().toLocalFile(), {}, {Utils::getImageExtensionString(fileType)}});
    if (dest.isEmpty())
        return;
    Utils::overWriteOpenPanelLastSaveURL(folderOf(dest));
    writeThenFinish(convertTo(dest), reportsPanelConversions(), false);
}

void ImageEditorBase::exportImgAsPDF()
{
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    const AKPaintSnapshot strokes = strokesForOutput();
    const QString source = sourcePath();
    const EditorOutput::Destination dest = ui->saveToPicturesSwitch->isOn()
                                               ? EditorOutput::picturesDestinationForPdf(source)
                                               : SavePanelPresenter::shared().runModal({{}, {}, {QStringLiteral("pdf")}});
    if (dest.path.isEmpty())
        return;
    writeThenFinish(
        [edited, strokes, source, dest] {
            return EditorOutput::exportImageAsPdf(EditorOutput::outputImage(edited, strokes), source, dest);
        },
        true, false);
}

// Save.

void ImageEditorBase::saveCropRotateResult()
{
    if (isWriting())
        return;
    showSaveProgress(true);
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    const AKPaintSnapshot strokes = strokesForOutput();
    const QString source = sourcePath();
    // Into Pictures the worker names the file: finding the source's own format may try an encoder.
    QString dest;
    if (!ui->saveToPicturesSwitch->isOn()) {
        showSaveProgress(false);
        dest = SavePanelPresenter::shared().runModal(EditorOutput::savePanelForSave(source));
        if (dest.isEmpty())
            return;
        showSaveProgress(true);
    }
    const EditorSaveReport::ReportSwitches switches = reportSwitches();
    const bool closeAfterSave = Utils::closeShareSwitchValue();
    QPointer<ImageEditorBase> self(this);
    dispatch::globalAsync(dispatch::Priority::Default, [=] {
        const EditorOutput::WriteResult result = EditorOutput::saveInSourceFormat(
            EditorOutput::outputImage(edited, strokes), source,
            dest.isEmpty() ? EditorOutput::picturesDestinationForSave(source) : EditorOutput::Destination(dest));
        dispatch::mainAsync(qApp, [=] {
            if (self)
                self->showSaveProgress(false);
            EditorSaveReport::finishWrite(result, switches);
            // A failed save keeps the window open: closing it would throw the edits away.
            if (self && closeAfterSave && result.written)
                self->close();
        });
    });
}

// Indicators.

bool ImageEditorBase::isWriting() const
{
    return std::any_of(runningWrites_.begin(), runningWrites_.end(), [](const auto& kind) { return kind.second > 0; });
}

void ImageEditorBase::setBusy(ProgressIndicator* indicator, bool busy)
{
    // Counted, not switched: a write of the image shown before ends on its own time, and must
    // neither leave the buttons disabled nor enable them while another write still runs.
    int& running = runningWrites_[indicator];
    running = busy ? running + 1 : std::max(0, running - 1);
    indicator->setVisible(running > 0);
    if (running > 0)
        indicator->startAnimation();
    else
        indicator->stopAnimation();
    // One write at a time: a second press would write, and count, the same image again.
    const bool writing = isWriting();
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{ui->saveBtn, ui->convertBtn, ui->shareBtn})
        button->setEnabled(!writing);
}

void ImageEditorBase::showSaveProgress(bool show)
{
    setBusy(ui->saveProgrIndic, show);
}

void ImageEditorBase::showShareProgress(bool show)
{
    setBusy(ui->shareProgressIndic, show);
}

void ImageEditorBase::showProcessingProgress(bool show)
{
    setBusy(ui->conversionInProgressIndic, show);
    if (show && compressSinglePopOver_->isShown())
        compressSinglePopOver_->close();
}
