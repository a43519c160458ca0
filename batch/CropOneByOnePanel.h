#pragma once
// The crop sheet over the batch window: a crop-only form of the one-by-one editing sheet. The
// batch list one image at a time, each with a movable crop frame that a preset, typed sides or an
// alignment can also set, cropped, reverted, saved (into the Pictures output folder or a chosen
// file) or skipped. No painting, turning, resizing, converting or sharing; its saves are neither
// counted nor announced. It ends as the editing sheet does, and the batch window releases it.

#include "oneByOneModeWC.h"

#include <QStringList>
#include <functional>

class CropOneByOnePanel : public oneByOneModeWC {
    Q_OBJECT
public:
    using Completion = std::function<void(int returnCode)>;

    explicit CropOneByOnePanel(QWidget* batchWindow);

    ITSwitch* saveToPicsSwitch() const { return saveToPicturesSwitch(); }
    // The preset pop-up's entries, "select size" first.
    void fillPresets(const QStringList& titles);

    // Opens the sheet inside `area` on the first image, shown at once, with the batch window's
    // crop sides when they fit it (an empty side is the image's own), else with the frame over
    // the whole image. `completion` runs once, on the batch window's next turn of the event loop
    // after the end.
    void beginSheet(const QRect& area, const QString& batchWidthText, const QString& batchHeightText, bool saveToPics,
                    Completion completion);
    // The index whose screen picture is ready for the next step, or -1.
    qint64 preparedImgIndex() const;

    // The crop frame over the whole shown image, kept inside its bounds; the fields stay.
    void centerCropFrameInsideImgView();
    // Wired to nothing and does nothing; the back button's action is goBackToPrevImage().
    void goBackToPrevImg() {}

protected:
    // Where the crop sheet parts from the editing sheet.
    bool offersCropAlone() const override { return true; }
    bool countsAndAnnouncesSaves() const override { return false; }
    // The fields show the image's size from the moment it is stepped to.
    bool showsUnpreparedItemsAtOnce() const override { return true; }
    // Alignments meet the image's edges at half points.
    bool roundsImageRectToHalfPoints() const override { return true; }
};
