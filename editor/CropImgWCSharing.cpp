// Sharing the edited image: the share file, the share panel in the overlay, and the picker of
// the desktop's services.

#include "CropImgWC.h"

#include "AKPaintView.h"
#include "ControlsNames.h"
#include "Dispatch.h"
#include "EditorOutput.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "JMModalOverlay.h"
#include "Log.h"
#include "ProgressIndicator.h"
#include "ShareModVC.h"
#include "ShareTags.h"
#include "SharingServicePicker.h"
#include "Utils.h"
#include "WidgetFrames.h"
#include "ui_CropImgWC.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// The share indicator runs while the share file is being written.
void setShareBusy(ProgressIndicator* indicator, bool busy)
{
    indicator->setVisible(busy);
    if (busy)
        indicator->startAnimation();
    else
        indicator->stopAnimation();
}

} // namespace

// The share panel reports the chosen tag to shareImgWithTag. The share button first writes the
// share file, then opens the panel.
void CropImgWC::connectShareControls()
{
    ui->shareImgVC->setShareImgCompletion([this](int tag) { shareImgWithTag(tag); });
    connect(ui->shareBtn, &QAbstractButton::clicked, this, &CropImgWC::showShareMenu);
}

// Builds the output on the calling thread. The drawing is laid over only when the switch is on and
// something is drawn, snapshotted at the image's pixel size. Encoding and writing run on a
// high-priority background queue, with the indicator spinning meanwhile. `then` runs on the main
// thread only if the file was written and the window still exists.
void CropImgWC::writeShareFile(std::function<void(const QString& path)> then)
{
    setShareBusy(ui->shareProgressIndic, true);
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    std::shared_ptr<Image> strokes;
    if (edited && ui->cropVisblSwitch->isOn() && paintView()->hasDrawings())
        strokes = paintView()->snapshotWithSize(Utils::pixelSizeForImg(edited));
    const std::shared_ptr<Image> output = EditorOutput::outputImage(edited, strokes);
    const QString sourcePath = imgPathToProcess_;
    const QPointer<CropImgWC> self(this);
    dispatch::globalAsync(dispatch::Priority::High, [self, output, sourcePath, then = std::move(then)] {
        // The file is named after the source file. An empty path skips the write, and the failure
        // is logged on the main thread.
        const QString path = Utils::pathForEditedImgToShare(QFileInfo(sourcePath).fileName());
        bool written = false;
        if (!path.isEmpty()) {
            // Gone first: when the new one cannot be written, no service gets an older image.
            QFile old(path);
            if (old.exists() && !old.remove())
                logLine("Failed to remove file - %s", qPrintable(old.errorString()));
            written = EditorOutput::writeImageData(EditorOutput::encodeInSourceFormat(output, sourcePath), path).written;
        }
        // The application carries the call: the window may be gone by the time it runs.
        dispatch::mainAsync(qApp, [self, path, written, then] {
            // The window closed during the write, so the indicator and `then` are both skipped.
            if (!self)
                return;
            setShareBusy(self->ui->shareProgressIndic, false);
            if (written)
                then(path);
            else
                logLine("Could not write the image to share to %s", qPrintable(path));
        });
    });
}

void CropImgWC::showShareMenu()
{
    // The written path is not passed on: shareImgWithTag rebuilds the same path from the source
    // file's name.
    writeShareFile([this](const QString&) { showShareOverlayPanel(ui->shareImgVC); });
}

void CropImgWC::showShareOverlayPanel(QWidget* controller)
{
    // The panel slides in from the right, stays below the title bar, has a transparent background
    // and closes on a click outside it.
    modalOverlay_->setContentViewController(controller);
    modalOverlay_->setAnimates(true);
    modalOverlay_->setAnimationDirection(OverlayFromRight);
    modalOverlay_->setShouldOverlayTitleBar(false);
    modalOverlay_->setShouldCloseWhenClickOnBackground(true);
    modalOverlay_->setBackgroundColor(Qt::transparent);
    modalOverlay_->showInWindow(this);
}

void CropImgWC::showMoreSharingOptionsLocationObj(QWidget* view)
{
    // The button may be deleted before the background write ends. The picker is then placed
    // against an empty rectangle.
    const QPointer<QWidget> anchor(view);
    writeShareFile([this, anchor](const QString& path) {
        // The previous picker is deleted first, so only one exists at a time.
        delete sharingPicker_;
        sharingPicker_ = new SharingServicePicker({path}, this);
        sharingPicker_->showRelativeToRect(anchor ? boundsOf(anchor) : Rect{}, anchor);
    });
}

void CropImgWC::shareImgWithTag(int tag)
{
    // Nothing is written here: the mail and service branches send the file that showShareMenu
    // wrote before the panel appeared. An empty path returns with the overlay left open.
    const QString path = Utils::pathForEditedImgToShare(QFileInfo(imgPathToProcess_).fileName());
    if (path.isEmpty())
        return;
    if (tag == ShareByMail)
        Utils::mailFile(path);
    else if (tag == ShareWithMoreServices)
        showMoreSharingOptionsLocationObj(ui->shareBtn);
    else if (const QString service = sharingServiceForTag(tag); !service.isEmpty())
        Utils::postFile_via(path, service);
    // Runs for the more-services tag as well: the overlay closes at once, and the picker shows
    // later, once its file is written.
    closeVisibleModalOverlay();
}
