// Sharing the edited image: the share file, the share panel in the overlay, and the picker of
// the desktop's services.

#include "ImageEditorBase.h"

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
#include "EditorOutlets.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

void ImageEditorBase::connectShareControls()
{
    ui->shareImgVC->setShareImgCompletion([this](int tag) { shareImgWithTag(tag); });
    connect(ui->shareBtn, &QAbstractButton::clicked, this, &ImageEditorBase::showShareMenu);
}

void ImageEditorBase::showShareMenu()
{
    showShareProgress(true);
    writeShareFile([this](bool written) {
        showShareProgress(false);
        if (written)
            showShareOverlayPanel(ui->shareImgVC);
    });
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
    showShareProgress(true);
    writeShareFile([this, anchor](bool written) {
        showShareProgress(false);
        if (!written)
            return;
        delete sharingPicker_;
        sharingPicker_ = new SharingServicePicker({sharePathFor(sourcePath())}, this);
        sharingPicker_->showRelativeToRect(anchor ? boundsOf(anchor) : Rect{}, anchor);
    });
}

void ImageEditorBase::shareImgWithTag(int tag)
{
    const QString path = sharePathFor(sourcePath());
    if (path.isEmpty())
        return;
    if (tag == ShareByMail)
        Utils::mailFile(path);
    else if (tag == ShareWithMoreServices)
        showMoreSharingOptionsLocationObj(ui->shareBtn);
    else if (const QString service = sharingServiceForTag(tag); !service.isEmpty())
        Utils::postFile_via(path, service);
    closeVisibleModalOverlay();
}
