// The batch window's operations: validating their inputs, choosing the destination, running the
// batch engine off the main thread and reporting.

#include "MultiResizeConvrtWC.h"

#include "Alert.h"
#include "BatchConvert.h"
#include "BatchCrop.h"
#include "BatchReport.h"
#include "BatchRename.h"
#include "BatchResize.h"
#include "ContextHelp.h"
#include "CropOneByOnePanel.h"
#include "Dispatch.h"
#include "ITSwitch.h"
#include "Log.h"
#include "Popover.h"
#include "SavePanel.h"
#include "SizePresets.h"
#include "TextFieldValue.h"
#include "Utils.h"
#include "ViewTag.h"
#include "WidgetFrames.h"
#include "ui_MultiResizeConvrtWC.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace {

// Validates the batch window's inputs, picks the destination (the Pictures destination when its
// switch is on, else a destination panel opened for the sender's tag), and runs resize, rename,
// convert, merge and crop jobs on background workers through inBackgroundThen and runThenFinish.
// Each job shows a progress text, copies the image list so a later drop cannot change what a
// worker reads, and on the main thread stores the written paths in revealInFinderPaths_ before
// handing the outcome to BatchReport. Crop first runs a measuring pass that fills
// skippedCropPaths_ and skippedImgNames_, which the later crop steps read, so that pass must end
// before continueCrop runs.
const QString noResizeData = QStringLiteral(
    "No resize frame data entered.\n\n Please make sure height/width (either both or one) values are entered");
const QString noCropData = QStringLiteral(
    "No crop frame data entered.\n\n Please make sure height/width (either both or one) values are entered");
const QString alignmentHint = QStringLiteral(
    "Where the crop frame sits in every image: in its centre or in one of its corners.");
const QString noRenameData =
    QStringLiteral("No rename data entered.\n\n Please make sure at least one of the textfields above is not empty.");

// Reads the three name parts and the remove-source switch, in the order BatchRename::Request
// declares its members. Both the press handler and renameMulti call it, so each sees the fields as
// they are at that moment.
BatchRename::Request renameRequestOf(const Ui::MultiResizeConvrtWC& ui)
{
    return {ui.renamePrefix->text(), ui.renameImageTxtFld->text(), ui.renameSufix->text(),
            ui.removeSourceAfterRename->isOn()};
}

// True only when prefix, name and suffix are all empty; a request with just a suffix still counts
// as rename data.
bool renameFieldsEmpty(const BatchRename::Request& request)
{
    return request.prefix.isEmpty() && request.name.isEmpty() && request.suffix.isEmpty();
}

// Lists the skipped names one per line. The footnote names the preference whose value
// resizeMultiImgs passes into the resize request.
void showSkippedImgsAlert(const QStringList& names)
{
    AlertSpec alert;
    alert.style = AlertSpec::Style::Informational;
    alert.messageText = QStringLiteral("The following images have been skipped:");
    alert.informativeText = names.join('\n') + QStringLiteral("\n\n")
                            + QStringLiteral("\n\n* you can change this behavior in Preferences - 'Do not enlarge images' switch");
    alert.buttons = {QStringLiteral("OK")};
    AlertPresenter::shared().runModal(alert);
}

// One log line per failure with its path and reason; an empty list logs nothing.
void logNotWritten(const QList<BatchFailure>& failures)
{
    for (const BatchFailure& failure : failures)
        logLine("Not written: %s: %s", qPrintable(failure.path), qPrintable(failure.reason));
}

// One overload per result type lets runThenFinish's template call logNotWritten(result) whichever
// operation ran.
void logNotWritten(const BatchOutcome& outcome)
{
    logNotWritten(outcome.failures);
}

// A merge's images that are no page in it, and its PDF when that was not written.
void logNotWritten(const MergedPdf& merged)
{
    // The images' failures are logged even when the PDF itself was written.
    logNotWritten(merged.failures);
    if (!merged.written)
        logLine("Not written: %s", qPrintable(merged.path));
}

} // namespace

// Runs work on a global queue, then on the main thread clears the progress text and calls then
// with the result, or with an empty optional when work threw. Nothing reaches then if the window
// is gone by the time work ends.
template <typename Result>
void MultiResizeConvrtWC::inBackgroundThen(std::function<Result()> work, std::function<void(std::optional<Result>)> then)
{
    QPointer<MultiResizeConvrtWC> self(this);
    dispatch::globalAsync(dispatch::Priority::Default, [self, work = std::move(work), then = std::move(then)] {
        // Stays empty when work throws, which is how the main-thread side tells a failed run from
        // one that returned.
        std::optional<Result> result;
        try {
            result = work();
        } catch (...) {
            // Whatever went wrong, the window leaves its busy state below.
            logLine("Batch operation failed");
        }
        // Checked on the worker: a window destroyed during the run gets nothing posted.
        if (self)
            dispatch::mainAsync(self, [self, then, result] {
                // Cleared first, for success and failure alike, before then can show a report or
                // start another step.
                self->showProcessingProgressLabelTxt_showNumOfImgs({}, false);
                // A run cut short may have left images unwritten that no list names.
                if (!result)
                    Utils::showFailureAlertwithTitle_andInformText(
                        QStringLiteral("The operation stopped before its end"),
                        QStringLiteral("Some images may not have been written."));
                // then receives the empty optional too, so each caller decides how a failed run
                // ends.
                then(result);
            });
    });
}

// Wraps inBackgroundThen for the batch jobs: unwritten items are logged on the worker, and finish
// always runs on the main thread, with a default-constructed Result when the run threw, so no
// finish handler sees an empty optional.
template <typename Result>
void MultiResizeConvrtWC::runThenFinish(std::function<Result()> work, std::function<void(Result)> finish)
{
    inBackgroundThen<Result>(
        [work = std::move(work)] {
            Result result = work();
            // Said in the log as well, as the alert is never shown when the run ends during a quit.
            logNotWritten(result);
            return result;
        },
        [finish = std::move(finish)](std::optional<Result> result) { finish(result.value_or(Result{})); });
}

// Resize.

void MultiResizeConvrtWC::multiResizePopBtnValuChanged()
{
    // Index 0 is the no-preset entry: choosing it, or having no selection at -1, empties both
    // fields.
    const int index = ui->multiResizePopUpBtn->currentIndex();
    if (index < 1) {
        ui->widthTextField->clear();
        ui->heightTextField->clear();
        return;
    }
    // A preset title is read as width, then the first 'x', then height: "800x600" gives width 800
    // and height 600, while a title with no 'x', say "800", fills width only and clears height.
    const QString title = ui->multiResizePopUpBtn->currentText();
    const qsizetype x = title.indexOf('x');
    ui->widthTextField->setText(x < 0 ? title : title.left(x));
    ui->heightTextField->setText(x < 0 ? QString() : title.mid(x + 1));
}

// Toggling proportional resizing clears both sides and resets the preset menu to its first entry.
void MultiResizeConvrtWC::proporResizeSwAction()
{
    ui->widthTextField->clear();
    ui->heightTextField->clear();
    ui->multiResizePopUpBtn->setCurrentIndex(0);
}

void MultiResizeConvrtWC::doneBtnPressed(QAbstractButton* sender)
{
    // One nonzero side is enough; only when both read as 0 does the help popover show beside the
    // button and nothing start.
    if (textFieldDoubleValue(ui->widthTextField->text()) == 0 && textFieldDoubleValue(ui->heightTextField->text()) == 0) {
        showContextHelp(sender, noResizeData);
        return;
    }
    // With the switch off, nothing runs here; the destination panel is opened for the sender's
    // tag.
    if (ui->saveImgsToPicsSwitch->isOn())
        resizeMultiImgs(picturesDestination());
    else
        openPnlDestPathSenderTag(viewTag(sender));
}

void MultiResizeConvrtWC::resizeMultiImgs(const QString& folder)
{
    // An empty list returns before any state is touched, so earlier reveal paths stay.
    if (imgsToResConvrt_.isEmpty())
        return;
    revealInFinderPaths_.clear();
    skippedImgNames_.clear();
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Resizing..."), false);
    // Built on the main thread from the widgets; the worker receives only this value, since Qt
    // widgets must not be read off the main thread.
    const BatchResize::Request request{ui->widthTextField->text(), ui->heightTextField->text(),
                                       ui->proporResizeSwitch->isOn(), Utils::dontEnlargeImagesWhenResizeSwitchValue()};
    const QStringList paths = imgsToResConvrt_;
    runThenFinish<BatchResize::Result>([paths, folder, request] { return BatchResize::run(paths, folder, request); },
                                       [this, folder](BatchResize::Result result) {
                                           // Set only when the run ends; until then both lists
                                           // stay as cleared above.
                                           revealInFinderPaths_ = result.written;
                                           skippedImgNames_ = result.skippedNames;
                                           if (!skippedImgNames_.isEmpty())
                                               showSkippedImgsAlert(skippedImgNames_);
                                           BatchReport::reportRun(BatchReport::Operation::Resize, result, folder);
                                       });
}

// Rename.

void MultiResizeConvrtWC::renameImgsPressed(QAbstractButton* sender)
{
    const BatchRename::Request request = renameRequestOf(*ui);
    if (renameFieldsEmpty(request)) {
        showContextHelp(sender, noRenameData);
        return;
    }
    // Checked here so the refusal shows beside the pressed button before any panel opens.
    if (const QString refusal = BatchRename::refusalFor(request); !refusal.isEmpty()) {
        showContextHelp(sender, refusal);
        return;
    }
    if (ui->saveImgsToPicsSwitch->isOn())
        renameMulti(picturesDestination());
    else
        openPnlDestPathSenderTag(viewTag(sender));
}

void MultiResizeConvrtWC::renameMulti(const QString& folder)
{
    // The form is read again rather than passed in, so fields edited since the press are what run;
    // the checks are repeated on that fresh reading.
    const BatchRename::Request request = renameRequestOf(*ui);
    if (renameFieldsEmpty(request) || imgsToResConvrt_.isEmpty())
        return;
    // Names holding a separator or a parent reference would land outside the folder.
    if (const QString refusal = BatchRename::refusalFor(request); !refusal.isEmpty()) {
        // The progress state is reset before the help appears, so the window is not left waiting
        // on a run that never started.
        showProcessingProgressLabelTxt_showNumOfImgs({}, true);
        showContextHelp(ui->renameImgsBtn, refusal);
        return;
    }
    revealInFinderPaths_.clear();
    skippedImgNames_.clear();
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Renaming images..."), false);
    const QStringList paths = imgsToResConvrt_;
    runThenFinish<BatchOutcome>([paths, folder, request] { return BatchRename::run(paths, folder, request); },
                                [this, folder](BatchOutcome outcome) {
                                    revealInFinderPaths_ = outcome.written;
                                    BatchReport::reportRun(BatchReport::Operation::Rename, outcome, folder);
                                });
}

// Convert and merge.

void MultiResizeConvrtWC::convrtImgAction(QAbstractButton* sender)
{
    // An empty list returns before any progress text shows.
    if (imgsToResConvrt_.isEmpty())
        return;
    // Shown before the destination is known, so it stays up while the merge's save panel or the
    // destination panel is open.
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Converting ..."), false);
    revealInFinderPaths_.clear();
    const int tag = viewTag(sender);
    // Merging applies only to the PDF tag; with the merge box ticked, any other format still
    // converts one file per image.
    if (ui->mergeIntoOnePDF->isChecked() && tag == BatchConvert::pdfTag)
        startMerge();
    else if (ui->saveImgsToPicsSwitch->isOn())
        convertMulti_andConvrtTag(picturesDestination(), tag);
    else
        openPnlDestPathSenderTag(tag);
}

void MultiResizeConvrtWC::startMerge()
{
    const QStringList paths = imgsToResConvrt_;
    // Shared by both destinations: the merged path is offered for reveal only when the PDF was
    // written.
    const auto finish = [this](MergedPdf merged) {
        if (merged.written)
            revealInFinderPaths_ = {merged.path};
        BatchReport::reportMergedPdf(merged);
    };
    if (ui->saveImgsToPicsSwitch->isOn()) {
        const QString folder = picturesDestination();
        // The merged file's path inside the Pictures destination is derived by mergedPdfPathIn
        // from the folder and the image list.
        runThenFinish<MergedPdf>([paths, folder] { return BatchConvert::merge(paths, BatchConvert::mergedPdfPathIn(folder, paths)); },
                                 finish);
        return;
    }
    // Asks for a file with the pdf extension; an empty answer is a cancelled panel, and the
    // progress text set by convrtImgAction is cleared.
    const QString pdf = SavePanelPresenter::shared().runModal({{}, {}, {QStringLiteral("pdf")}});
    if (pdf.isEmpty()) {
        showProcessingProgressLabelTxt_showNumOfImgs({}, false);
        return;
    }
    runThenFinish<MergedPdf>([paths, pdf] { return BatchConvert::merge(paths, pdf); }, finish);
}

void MultiResizeConvrtWC::convertMulti_andConvrtTag(const QString& folder, int tag)
{
    // An unknown tag or an empty list starts nothing, and the window must not stay disabled.
    if (!BatchConvert::isConvertTag(tag) || imgsToResConvrt_.isEmpty()) {
        showProcessingProgressLabelTxt_showNumOfImgs({}, true);
        return;
    }
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Converting ..."), false);
    // The compression slider's value travels with the tag, so the worker never reads the slider.
    const BatchConvert::Request request{tag, ui->compressFactorSlider->value()};
    const QStringList paths = imgsToResConvrt_;
    runThenFinish<BatchOutcome>([paths, folder, request] { return BatchConvert::run(paths, folder, request); },
                                [this, folder, tag](BatchOutcome outcome) {
                                    const bool pdf = tag == BatchConvert::pdfTag;
                                    // One PDF per image is not listed or announced.
                                    revealInFinderPaths_ = pdf ? QStringList() : outcome.written;
                                    BatchReport::reportRun(pdf ? BatchReport::Operation::PdfPerImage
                                                               : BatchReport::Operation::Convert,
                                                           outcome, folder);
                                });
}

// Crop.

void MultiResizeConvrtWC::connectCropControls()
{
    // Each lambda passes its own button as the sender, so popovers and help anchor to it.
    connect(ui->startCropBtn, &QAbstractButton::clicked, this, [this] { startCroppingMultiFiles(ui->startCropBtn); });
    connect(ui->alignHintBtn, &QAbstractButton::clicked, this, [this] { showAllignmentHint(ui->alignHintBtn); });
    auto* hint = new QLabel(alignmentHint);
    hint->setObjectName(QStringLiteral("cropAlignHintLbl"));
    hint->setWordWrap(true);
    hint->setMargin(12);
    hint->setFixedWidth(260);
    // Created once here; showAllignmentHint toggles this same popover on every press.
    cropAlignHintPopover_ = std::make_unique<Popover>();
    cropAlignHintPopover_->setContentWidget(hint);
}

void MultiResizeConvrtWC::showAllignmentHint(QWidget* sender)
{
    // A press while the hint is open closes it, so the button works as a toggle.
    if (cropAlignHintPopover_->isShown())
        cropAlignHintPopover_->close();
    else
        cropAlignHintPopover_->showRelativeToRect(boundsOf(sender), sender, Popover::Edge::MaxX);
}

void MultiResizeConvrtWC::startCroppingMultiFiles(QAbstractButton* sender)
{
    // All three lists are cleared first, so a preview run or an early return leaves no skipped
    // names from an earlier crop.
    revealInFinderPaths_.clear();
    skippedImgNames_.clear();
    skippedCropPaths_.clear();
    if (ui->cropPreviewSwitch->isOn()) {
        openCropSheet();
        return;
    }
    const long w = BatchCrop::givenSide(ui->cropWidthTxtFld->text());
    const long h = BatchCrop::givenSide(ui->cropHightTxtFld->text());
    // A side of 0 stands for the image's own side, so two of them ask for no crop at all.
    if (w == 0 && h == 0) {
        showContextHelp(sender, noCropData);
        return;
    }
    const int tag = viewTag(sender);
    // measured runs only after skippedCropPaths_ holds the current list's too-small images. No
    // image too small crops at once; every image too small ends with an alert and no crop; some
    // too small asks whether to go on without them. For example, 5 images with 2 too small shows
    // the Continue/Back alert.
    tooSmallImgNameForCropFrame_alignment({double(w), double(h)}, ui->cropFrameAllignmentPopBtn->currentIndex(), [this, tag] {
        if (skippedCropPaths_.isEmpty()) {
            continueCrop(tag);
        } else if (skippedCropPaths_.size() == imgsToResConvrt_.size()) {
            logLine("all imgs are TOO SMALL for this crop frame");
            showAllSkippedForCrop();
        } else {
            showSkippedAlertForCrop(tag);
        }
    });
}

void MultiResizeConvrtWC::tooSmallImgNameForCropFrame_alignment(Size frameSize, int alignment,
                                                               std::function<void()> measured)
{
    // The sides came from longs, so casting back loses nothing.
    const BatchCrop::Request request{long(frameSize.width), long(frameSize.height), alignment};
    const QStringList paths = imgsToResConvrt_;
    // The images are measured in the batch workers, each within its deadline: a header on a
    // stalled network folder once froze the window for good. The window is busy meanwhile.
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Cropping images..."), false);
    // Runs through inBackgroundThen rather than runThenFinish: a thrown run gives an empty
    // optional instead of an empty list, which would otherwise read as no image too small.
    inBackgroundThen<QStringList>([paths, request] { return BatchCrop::tooSmallPaths(paths, request); },
                                  [=, this](std::optional<QStringList> tooSmall) {
                                      // A thrown run ends here: the failure alert from
                                      // inBackgroundThen is all the user sees, and no crop starts.
                                      if (!tooSmall)
                                          return;
                                      // A drop meanwhile gave the window another list: that one is measured.
                                      if (imgsToResConvrt_ != paths) {
                                          // Measuring starts over with the same frame, alignment
                                          // and callback, and repeats for as long as the list
                                          // changes before a pass ends.
                                          tooSmallImgNameForCropFrame_alignment(frameSize, alignment, measured);
                                          return;
                                      }
                                      skippedCropPaths_ = *tooSmall;
                                      skippedImgNames_.clear();
                                      // Names are derived from the paths for the alerts; two
                                      // same-named images in different folders each appear.
                                      for (const QString& path : skippedCropPaths_)
                                          skippedImgNames_ << QFileInfo(path).fileName();
                                      measured();
                                  });
}

void MultiResizeConvrtWC::continueCrop(int tag)
{
    // Reached straight from the measuring or from Continue; with the switch off, the destination
    // panel opens for the crop button's tag.
    if (ui->saveImgsToPicsSwitch->isOn())
        cropMultiImgs_alignment_shouldPReview(picturesDestination(), ui->cropFrameAllignmentPopBtn->currentIndex(),
                                              ui->cropPreviewSwitch->isOn());
    else
        openPnlDestPathSenderTag(tag);
}

void MultiResizeConvrtWC::showAllSkippedForCrop()
{
    AlertSpec alert;
    alert.style = AlertSpec::Style::Informational;
    alert.messageText = skippedImgNames_.join('\n') + QStringLiteral("\n\n");
    // %1 and %2 take the field texts as typed, not the sides givenSide parsed from them.
    alert.informativeText = QStringLiteral("Tavrik can not process these images, because %1x%2 crop frame is too big. \n\n"
                                           "- select other images or adjust crop frame to appropriate size -")
                                .arg(ui->cropWidthTxtFld->text(), ui->cropHightTxtFld->text());
    alert.buttons = {QStringLiteral("OK")};
    AlertPresenter::shared().runModal(alert);
}

void MultiResizeConvrtWC::showSkippedAlertForCrop(int tag)
{
    AlertSpec alert;
    alert.style = AlertSpec::Style::Informational;
    alert.messageText = QStringLiteral("These images will be skipped:");
    alert.informativeText =
        QStringLiteral("%1\n\n* %2x%3 crop frame dimensions are too big for the images listed above. \n"
                       "Please change width or height values, or just click Continue to proceed")
            .arg(skippedImgNames_.join('\n') + QStringLiteral("\n\n"), ui->cropWidthTxtFld->text(), ui->cropHightTxtFld->text());
    alert.buttons = {QStringLiteral("Continue"), QStringLiteral("Back")};
    // Back, the second button, is the harmless one; only Continue, the first, goes on to crop.
    alert.harmlessButton = 1;
    if (AlertPresenter::shared().runModal(alert) == AlertFirstButtonReturn)
        continueCrop(tag);
}

void MultiResizeConvrtWC::cropMultiImgs_alignment_shouldPReview(const QString& folder, int alignment, bool)
{
    QStringList paths = imgsToResConvrt_;
    // The skipped images go by their paths: another image of the same name elsewhere is cropped.
    for (const QString& skipped : skippedCropPaths_)
        paths.removeAll(skipped);
    // When every image was too small nothing is left, and no run starts.
    if (paths.isEmpty())
        return;
    // The frame is read from the fields again here rather than carried over from the measuring
    // pass.
    const Size frame{double(BatchCrop::givenSide(ui->cropWidthTxtFld->text())),
                     double(BatchCrop::givenSide(ui->cropHightTxtFld->text()))};
    proceedImgs_toCropAndSave_cropSize_align(paths, folder, frame, alignment);
}

void MultiResizeConvrtWC::proceedImgs_toCropAndSave_cropSize_align(const QStringList& paths, const QString& folder,
                                                                   Size cropSize, int alignment)
{
    // Set here because this step can follow a modal alert or panel, long after the measuring
    // pass's text was cleared.
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Cropping images..."), false);
    const BatchCrop::Request request{long(cropSize.width), long(cropSize.height), alignment};
    runThenFinish<BatchOutcome>([paths, folder, request] { return BatchCrop::run(paths, folder, request); },
                                [this, folder](BatchOutcome outcome) {
                                    // Crops into the Desktop stand in plain view: nothing to reveal or announce.
                                    const bool desktop = QDir::cleanPath(folder) == QDir::cleanPath(Utils::getDesktopFolderPath());
                                    revealInFinderPaths_ = desktop ? QStringList() : outcome.written;
                                    BatchReport::reportRun(BatchReport::Operation::Crop, outcome, folder);
                                });
}

void MultiResizeConvrtWC::openCropSheet()
{
    // Created only when none is open; the completion below drops it from the member.
    if (!cropOnebyOnePanel_)
        cropOnebyOnePanel_ = new CropOneByOnePanel(this);
    CropOneByOnePanel* sheet = cropOnebyOnePanel_;
    // Presets are reloaded from their file on every opening, so edits to the file show the next
    // time.
    sheet->fillPresets(SizePresets::readPresets(Utils::cropFramesPlistPath()));
    sheet->setImgPathsToProcess(imgsToResConvrt_);
    sheet->beginSheet(sheetArea(), BatchCrop::givenSideText(ui->cropWidthTxtFld->text()),
                      BatchCrop::givenSideText(ui->cropHightTxtFld->text()), Utils::saveImgsToPicsValue(),
                      [this, sheet](int returnCode) {
                          logLine(returnCode == 0 ? "Cancel button tapped" : "Done button tapped");
                          // Cleared only when the member still names this sheet, so a newer panel
                          // stays referenced; deleteLater defers the deletion until control is
                          // back in the event loop, past this handler.
                          if (cropOnebyOnePanel_ == sheet)
                              cropOnebyOnePanel_ = nullptr;
                          sheet->deleteLater();
                      });
}
