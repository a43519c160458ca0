// The batch window's operations: validating their inputs, choosing the destination, running the
// batch engine off the main thread and reporting.

#include "MultiResizeConvrtWC.h"

#include "Alert.h"
#include "BatchConvert.h"
#include "BatchReport.h"
#include "BatchRename.h"
#include "BatchResize.h"
#include "ContextHelp.h"
#include "Dispatch.h"
#include "ITSwitch.h"
#include "Log.h"
#include "SavePanel.h"
#include "TextFieldValue.h"
#include "Utils.h"
#include "ViewTag.h"
#include "ui_MultiResizeConvrtWC.h"

#include <QPointer>

namespace {

const QString noResizeData = QStringLiteral(
    "No resize frame data entered.\n\n Please make sure height/width (either both or one) values are entered");
const QString noRenameData =
    QStringLiteral("No rename data entered.\n\n Please make sure at least one of the textfields above is not empty.");

BatchRename::Request renameRequestOf(const Ui::MultiResizeConvrtWC& ui)
{
    return {ui.renamePrefix->text(), ui.renameImageTxtFld->text(), ui.renameSufix->text(),
            ui.removeSourceAfterRename->isOn()};
}

bool renameFieldsEmpty(const BatchRename::Request& request)
{
    return request.prefix.isEmpty() && request.name.isEmpty() && request.suffix.isEmpty();
}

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

} // namespace

template <typename Result>
void MultiResizeConvrtWC::runThenFinish(std::function<Result()> work, std::function<void(Result)> finish)
{
    QPointer<MultiResizeConvrtWC> self(this);
    dispatch::globalAsync(dispatch::Priority::Default, [self, work = std::move(work), finish = std::move(finish)] {
        Result result{};
        try {
            result = work();
        } catch (...) {
            // Whatever went wrong, the window leaves its busy state below.
            logLine("Batch operation failed");
        }
        if (self)
            dispatch::mainAsync(self, [self, finish, result] {
                self->showProcessingProgressLabelTxt_showNumOfImgs({}, false);
                finish(result);
            });
    });
}

// Resize.

void MultiResizeConvrtWC::multiResizePopBtnValuChanged()
{
    const int index = ui->multiResizePopUpBtn->currentIndex();
    if (index < 1) {
        ui->widthTextField->clear();
        ui->heightTextField->clear();
        return;
    }
    const QString title = ui->multiResizePopUpBtn->currentText();
    const qsizetype x = title.indexOf('x');
    ui->widthTextField->setText(x < 0 ? title : title.left(x));
    ui->heightTextField->setText(x < 0 ? QString() : title.mid(x + 1));
}

void MultiResizeConvrtWC::proporResizeSwAction()
{
    ui->widthTextField->clear();
    ui->heightTextField->clear();
    ui->multiResizePopUpBtn->setCurrentIndex(0);
}

void MultiResizeConvrtWC::doneBtnPressed(QAbstractButton* sender)
{
    if (textFieldDoubleValue(ui->widthTextField->text()) == 0 && textFieldDoubleValue(ui->heightTextField->text()) == 0) {
        showContextHelp(sender, noResizeData);
        return;
    }
    if (ui->saveImgsToPicsSwitch->isOn())
        resizeMultiImgs(picturesDestination());
    else
        openPnlDestPathSenderTag(viewTag(sender));
}

void MultiResizeConvrtWC::resizeMultiImgs(const QString& folder)
{
    if (imgsToResConvrt_.isEmpty())
        return;
    revealInFinderPaths_.clear();
    skippedImgNames_.clear();
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Resizing..."), false);
    const BatchResize::Request request{ui->widthTextField->text(), ui->heightTextField->text(),
                                       ui->proporResizeSwitch->isOn(), Utils::dontEnlargeImagesWhenResizeSwitchValue()};
    const QStringList paths = imgsToResConvrt_;
    runThenFinish<BatchResize::Result>([paths, folder, request] { return BatchResize::run(paths, folder, request); },
                                       [this, folder](BatchResize::Result result) {
                                           revealInFinderPaths_ = result.written;
                                           skippedImgNames_ = result.skippedNames;
                                           if (!skippedImgNames_.isEmpty())
                                               showSkippedImgsAlert(skippedImgNames_);
                                           BatchReport::reportRun(BatchReport::Operation::Resize, result.written, folder);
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
    const BatchRename::Request request = renameRequestOf(*ui);
    if (renameFieldsEmpty(request) || imgsToResConvrt_.isEmpty())
        return;
    // Names holding a separator or a parent reference would land outside the folder.
    if (const QString refusal = BatchRename::refusalFor(request); !refusal.isEmpty()) {
        showProcessingProgressLabelTxt_showNumOfImgs({}, true);
        showContextHelp(ui->renameImgsBtn, refusal);
        return;
    }
    revealInFinderPaths_.clear();
    skippedImgNames_.clear();
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Renaming images..."), false);
    const QStringList paths = imgsToResConvrt_;
    runThenFinish<QStringList>([paths, folder, request] { return BatchRename::run(paths, folder, request); },
                               [this, folder](QStringList written) {
                                   revealInFinderPaths_ = written;
                                   BatchReport::reportRun(BatchReport::Operation::Rename, written, folder);
                               });
}

// Convert and merge.

void MultiResizeConvrtWC::convrtImgAction(QAbstractButton* sender)
{
    if (imgsToResConvrt_.isEmpty())
        return;
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Converting ..."), false);
    revealInFinderPaths_.clear();
    const int tag = viewTag(sender);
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
    const auto finish = [this](std::pair<QString, bool> pdf) {
        if (pdf.second)
            revealInFinderPaths_ = {pdf.first};
        BatchReport::reportMergedPdf(pdf.first, pdf.second);
    };
    if (ui->saveImgsToPicsSwitch->isOn()) {
        const QString folder = picturesDestination();
        runThenFinish<std::pair<QString, bool>>(
            [paths, folder] {
                const QString pdf = BatchConvert::mergedPdfPathIn(folder, paths);
                return std::pair{pdf, BatchConvert::merge(paths, pdf)};
            },
            finish);
        return;
    }
    const QString pdf = SavePanelPresenter::shared().runModal({{}, {}, {QStringLiteral("pdf")}});
    if (pdf.isEmpty()) {
        showProcessingProgressLabelTxt_showNumOfImgs({}, false);
        return;
    }
    runThenFinish<std::pair<QString, bool>>([paths, pdf] { return std::pair{pdf, BatchConvert::merge(paths, pdf)}; },
                                            finish);
}

void MultiResizeConvrtWC::convertMulti_andConvrtTag(const QString& folder, int tag)
{
    // An unknown tag or an empty list starts nothing, and the window must not stay disabled.
    if (!BatchConvert::isConvertTag(tag) || imgsToResConvrt_.isEmpty()) {
        showProcessingProgressLabelTxt_showNumOfImgs({}, true);
        return;
    }
    showProcessingProgressLabelTxt_showNumOfImgs(QStringLiteral("Converting ..."), false);
    const BatchConvert::Request request{tag, ui->compressFactorSlider->value()};
    const QStringList paths = imgsToResConvrt_;
    runThenFinish<QStringList>([paths, folder, request] { return BatchConvert::run(paths, folder, request); },
                               [this, folder](QStringList written) {
                                   revealInFinderPaths_ = written;
                                   BatchReport::reportRun(BatchReport::Operation::Convert, written, folder);
                               });
}

// Crop and the one-by-one sheets arrive with their own work.

void MultiResizeConvrtWC::startCroppingMultiFiles(QAbstractButton*)
{
    logLine("Batch crop is not available yet");
}
