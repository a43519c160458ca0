// The sheet's save: the output image written in the list item's own format, then the next image.

#include "oneByOneModeWC.h"

#include "Dispatch.h"
#include "EditorOutlets.h"
#include "EditorSaveReport.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "Log.h"
#include "SavePanel.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

void oneByOneModeWC::saveCropRotateResult()
{
    if (ended_ || isWriting())
        return;
    const std::shared_ptr<Image> edited = ui->imgToRotateOrCrop->image();
    const QString source = sourcePath();
    if (source.isEmpty()) {
        logLine("Current image path is nil");
        return;
    }
    // No image in view (still loading, or unreadable): nothing to write, no save panel to ask
    // where, and moving on would pass an image the user never saw.
    if (!edited)
        return;
    const AKPaintSnapshot strokes = strokesForOutput();
    const bool intoPictures = ui->saveToPicturesSwitch->isOn();
    EditorOutput::Destination dest = EditorOutput::picturesDestinationForSave(source);
    if (!intoPictures) {
        dest = SavePanelPresenter::shared().runModal(EditorOutput::savePanelForSave(source));
        if (dest.path.isEmpty())
            return;
    }
    showSaveProgress(true);
    const quint64 generation = imageGeneration();
    const bool counts = countsAndAnnouncesSaves();
    const QPointer<oneByOneModeWC> self(this);
    dispatch::globalAsync(dispatch::Priority::Default, [=] {
        const EditorOutput::WriteResult result =
            EditorOutput::saveInSourceFormat(EditorOutput::outputImage(edited, strokes), source, dest);
        dispatch::mainAsync(qApp, [counts, self, result, intoPictures, generation] {
            // Only a written file counts towards the milestones.
            if (counts && result.written)
                EditorSaveReport::countSavedImage();
            if (self)
                self->saveFinished(result, intoPictures, generation);
        });
    });
}

void oneByOneModeWC::saveFinished(const EditorOutput::WriteResult& result, bool intoPictures, quint64 generation)
{
    showSaveProgress(false);
    if (!result.written) {
        // Moving on would lose the edits of an image that was never written: the user stays on it.
        EditorSaveReport::alertNotSaved(result);
        return;
    }
    // The user moved on while the file was written: the save must not move them once more.
    const bool stillShown = generation == imageGeneration() && !ended_;
    const bool last = currentImgIndex_ == imgPathsToProcess_.size() - 1;
    if (stillShown) {
        if (intoPictures || !last)
            skipThisImageAndMoveOnToTheNextOne();
        else
            cancelAllClicked();
    }
    // Into Pictures the report is the notification alone; through the panel, the reveal alone.
    EditorSaveReport::reportCompletion(result, {!intoPictures && Utils::revealImgsInFinderSwitchValue(),
                                                intoPictures && countsAndAnnouncesSaves()
                                                    && Utils::enableUserNotifWhenDoneSwitchValue()});
}
