// Sharing the edited image: the share file, the share panel in the overlay, and the picker of
// the desktop's services.

#include "ImageEditorBase.h"

#include "ControlsNames.h"
#include "EditorOutput.h"
#include "EditorSaveReport.h"
#include "JMModalOverlay.h"
#include "ShareModVC.h"
#include "ShareTags.h"
#include "Sharing.h"
#include "SharingServicePicker.h"
#include "Utils.h"
#include "WidgetFrames.h"
#include "EditorOutlets.h"

#include <QCoreApplication>

void ImageEditorBase::connectShareControls()
{
    ui->shareImgVC->setShareImgCompletion([this](int tag) { shareImgWithTag(tag); });
    connect(ui->shareBtn, &QAbstractButton::clicked, this, &ImageEditorBase::showShareMenu);
}

void ImageEditorBase::showShareMenu()
{
    if (isWriting())
        return;
    writeShareFile([this](const QString&) { showShareOverlayPanel(ui->shareImgVC); });
}

void ImageEditorBase::showShareOverlayPanel(QWidget* controller)
{
    modalOverlay_->setContentViewController(controller);
    modalOverlay_->setAnimates(true);
    modalOverlay_->setAnimationDirection(OverlayFromRight);
    modalOverlay_->setShouldOverlayTitleBar(false);
    modalOverlay_->setShouldCloseWhenClickOnBackground(true);
    modalOverlay_->setBackgroundColor(Qt::transparent);
    modalOverlay_->showInWindow(this);
}

void ImageEditorBase::showMoreSharingOptionsLocationObj(QWidget* view)
{
    const QPointer<QWidget> anchor(view);
    writeShareFile([this, anchor](const QString& written) {
        delete sharingPicker_;
        // Mail chosen here goes the way of the panel's mail button.
        sharingPicker_ = new SharingServicePicker({written}, this, [this](const QString& service, const QStringList& paths) {
            if (service == Sharing::composeEmailService)
                mailSharedFile(paths.first());
            else
                Utils::postFile_via(paths.first(), service);
        });
        sharingPicker_->showRelativeToRect(anchor ? boundsOf(anchor) : Rect{}, anchor);
    });
}

void ImageEditorBase::shareImgWithTag(int tag)
{
    const QString path = sharePath_;
    if (path.isEmpty())
        return;
    if (tag == ShareByMail) {
        // The overlay goes before the alert of a mail program that could not be reached.
        closeVisibleModalOverlay();
        mailSharedFile(path);
        return;
    }
    if (tag == ShareWithMoreServices)
        showMoreSharingOptionsLocationObj(ui->shareBtn);
    else if (const QString service = sharingServiceForTag(tag); !service.isEmpty())
        Utils::postFile_via(path, service);
    closeVisibleModalOverlay();
}

void ImageEditorBase::mailSharedFile(const QString& path)
{
    // The application hears the answer: a mail program that could not be opened is said even
    // after the window closed. One that opened closes the window when the user's switch says so,
    // as a save does.
    const bool closeAfter = shareMayCloseWindow() && Utils::closeShareSwitchValue();
    const QPointer<ImageEditorBase> self(this);
    Utils::mailFile(path, qApp, [path, closeAfter, self](const QString& failure) {
        if (!failure.isEmpty())
            EditorSaveReport::alertNotShared(path, failure);
        else if (closeAfter && self)
            self->close();
    });
}
