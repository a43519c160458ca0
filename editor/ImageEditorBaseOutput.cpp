// What the editor writes: the compression pop-over with its convert buttons, the save button, the
// PDF export, their busy indicators and the report after each write. Every control and switch is
// read on the main thread when the user acts; encoding and writing run on the global queues, and
// the report comes back to the main thread.

#include "ImageEditorBase.h"

#include "AKPaintView.h"
#include "Dispatch.h"
#include "EditorSaveReport.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "Log.h"
#include "Popover.h"
#include "ProgressIndicator.h"
#include "SavePanel.h"
#include "Utils.h"
#include "ViewTag.h"
#include "WidgetFrames.h"
#include "EditorOutlets.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>
#include <unistd.h>

namespace {

// A name of its own for the share file: closing the window deletes the share file, which must not
// pull it away from a write that has yet to read it. Same folder and extension; empty when there
// is no share file.
QString ownCopyOf(const QString& sharePath)
{
    const QString copy =
        Utils::pathForEditedImgToShare(QUuid::createUuid().toString(QUuid::WithoutBraces) + "-" + QFileInfo(sharePath).fileName());
    if (copy.isEmpty() || !QFileInfo::exists(sharePath))
        return {};
    const bool made = ::link(QFile::encodeName(sharePath).constData(), QFile::encodeName(copy).constData()) == 0
                      || QFile::copy(sharePath, copy);
    return made ? copy : QString();
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

void setBusy(ProgressIndicator* indicator, bool busy)
{
    indicator->setVisible(busy);
    if (busy)
        indicator->startAnimation();
    else
        indicator->stopAnimation();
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

QString ImageEditorBase::sharePathFor(const QString& sourcePath)
{
    return Utils::pathForEditedImgToShare(QFileInfo(sourcePath).fileName());
}

void ImageEditorBase::writeShareFile(std::function<void(bool written)> then)
{
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    const AKPaintSnapshot strokes = strokesForOutput();
    const QString source = sourcePath();
    const quint64 generation = imageGeneration_;
    const QPointer<ImageEditorBase> self(this);
    dispatch::globalAsync(dispatch::Priority::High, [self, edited, strokes, source, generation, then = std::move(then)] {
        const QString sharePath = sharePathFor(source);
        bool written = false;
        if (!sharePath.isEmpty()) {
            QFile old(sharePath);
            // Gone first: a failed encode then leaves no share file, never a stale one that a
            // conversion or a service would read.
            if (old.exists() && !old.remove())
                logLine("Failed to remove file - %s", qPrintable(old.errorString()));
            written = EditorOutput::saveInSourceFormat(EditorOutput::outputImage(edited, strokes.render()), source, sharePath).written;
        }
        // The application carries the call: the window may be gone by the time it runs.
        // Nor on another image: the file was written for the one shown when it started.
        dispatch::mainAsync(qApp, [self, written, generation, then] {
            if (self && self->imageGeneration_ == generation)
                then(written);
        });
    });
}

void ImageEditorBase::showConvertCompressPopover(QWidget* sender)
{
    showProcessingProgress(true);
    QPointer<QWidget> anchor(sender);
    writeShareFile([this, anchor](bool) {
        showProcessingProgress(false);
        Popover* popover = compressSinglePopOver();
        if (popover->isShown()) {
            popover->close();
            return;
        }
        comprFactorLbl()->setText(QStringLiteral("%1%").arg(compressFactorSlider()->value()));
        QWidget* view = anchor ? anchor.data() : ui->convertBtn;
        popover->showRelativeToRect(anchor ? boundsOf(view) : Rect{}, view, Popover::Edge::MinY);
    });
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
    const QString sharePath = sharePathFor(sourcePath());
    const float slider = float(ui->compressFactorSlider->value());
    const int tag = viewTag(sender);
    if (tag < EditorOutput::ConvertToPNG || tag > EditorOutput::ConvertToPDF)
        return;
    showProcessingProgress(true);
    if (const std::optional<unsigned> type = EditorOutput::fileTypeForConvertTag(tag))
        convertImg2Type_comprFactor_imgPath(*type, EditorOutput::compressionFactorForSlider(slider), sharePath);
    else
        exportImgAsPDFAtPath(sharePath);
    QPointer<ImageEditorBase> self(this);
    dispatch::mainAsync(qApp, [self] {
        EditorSaveReport::countSavedImage();
        if (self)
            self->showProcessingProgress(false);
    });
}

void ImageEditorBase::writeThenReport(std::function<EditorOutput::WriteResult()> write, bool report)
{
    const EditorSaveReport::ReportSwitches switches = reportSwitches();
    dispatch::globalAsync(dispatch::Priority::Default, [write = std::move(write), switches, report] {
        const EditorOutput::WriteResult result = write();
        if (report)
            dispatch::mainAsync(qApp, [result, switches] { EditorSaveReport::reportCompletion(result, switches); });
    });
}

void ImageEditorBase::convertImg2Type_comprFactor_imgPath(unsigned fileType, float factor, const QString& imagePath)
{
    // The PNG rewrite wants a zlib factor from 0 to 1: the slider's share of its range.
    const float pngRewriteFactor = float(ui->compressFactorSlider->value()) / 100.0f;
    const auto convertTo = [fileType, factor, pngRewriteFactor, imagePath](const QString& dest) {
        const QString own = ownCopyOf(imagePath);
        return [fileType, factor, pngRewriteFactor, own, dest] {
            const EditorOutput::WriteResult result =
                EditorOutput::convertImageFile(own, fileType, factor, pngRewriteFactor, dest);
            QFile::remove(own);
            return result;
        };
    };
    if (ui->saveToPicturesSwitch->isOn()) {
        writeThenReport(convertTo(EditorOutput::picturesPathForConversion(sourcePath(), fileType)));
        if (conversionMayCloseWindow() && Utils::closeShareSwitchValue())
            close();
        showSaveProgress(false);
        return;
    }
    const QString dest = SavePanelPresenter::shared().runModal(
        {Utils::getSavePanelURL().toLocalFile(), {}, {Utils::getImageExtensionString(fileType)}});
    if (dest.isEmpty())
        return;
    Utils::overWriteOpenPanelLastSaveURL(folderOf(dest));
    writeThenReport(convertTo(dest), reportsPanelConversions());
}

void ImageEditorBase::exportImgAsPDFAtPath(const QString& imagePath)
{
    const QString dest = ui->saveToPicturesSwitch->isOn()
                             ? EditorOutput::picturesPathForPdf(imagePath)
                             : SavePanelPresenter::shared().runModal({{}, {}, {QStringLiteral("pdf")}});
    if (dest.isEmpty())
        return;
    const QString own = ownCopyOf(imagePath);
    writeThenReport([own, dest] {
        const EditorOutput::WriteResult result = EditorOutput::exportImageAsPdf(own, dest);
        QFile::remove(own);
        return result;
    });
}

// Save.

void ImageEditorBase::saveCropRotateResult()
{
    showSaveProgress(true);
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    const AKPaintSnapshot strokes = strokesForOutput();
    const QString source = sourcePath();
    QString dest = EditorOutput::picturesPathForSave(source);
    if (!ui->saveToPicturesSwitch->isOn()) {
        const QFileInfo info(source);
        showSaveProgress(false);
        dest = SavePanelPresenter::shared().runModal(
            {Utils::getSavePanelURL().toLocalFile(), info.completeBaseName(), {info.suffix()}});
        if (dest.isEmpty())
            return;
        showSaveProgress(true);
    }
    const EditorSaveReport::ReportSwitches switches = reportSwitches();
    const bool closeAfterSave = Utils::closeShareSwitchValue();
    QPointer<ImageEditorBase> self(this);
    dispatch::globalAsync(dispatch::Priority::Default, [=] {
        const EditorOutput::WriteResult result =
            EditorOutput::saveInSourceFormat(EditorOutput::outputImage(edited, strokes.render()), source, dest);
        dispatch::mainAsync(qApp, [=] {
            if (self)
                self->showSaveProgress(false);
            EditorSaveReport::reportCompletion(result, switches);
            // A failed save keeps the window open: closing it would throw the edits away.
            if (self && closeAfterSave && result.written)
                self->close();
            EditorSaveReport::countSavedImage();
        });
    });
}

// Indicators.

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
