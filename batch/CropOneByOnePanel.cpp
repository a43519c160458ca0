/*
 * Sets up the editing sheet's form as a one-by-one crop sheet. It hides the tools that do not
 * crop, fills the crop-frame presets, and opens at the first image with the batch's width and
 * height. It keeps the crop frame inside the image view.
 */
#include "CropOneByOnePanel.h"

#include "CropView.h"
#include "ITSwitch.h"
#include "ImageView.h"

#include <QComboBox>

CropOneByOnePanel::CropOneByOnePanel(QWidget* batchWindow) : oneByOneModeWC(batchWindow)
{
    // The editing sheet's form with its crop tools alone.
    for (const char* tool : {"rotateLeftBtn", "rotateRightBtn", "resizeImBtn", "addCropFrameView", "drawLbl",
                             "cropVisblSwitch", "drawingSegment", "brushColorWell", "brushSizeTitleLbl",
                             "brushSizeSlider", "brusSizeLbl", "undoBtn", "redoBtn", "clearDrawingBtn", "convertBtn",
                             "shareBtn"})
        findChild<QWidget*>(tool)->hide();
    setDesignedMinimumSize(QSize(760, 560));
}

void CropOneByOnePanel::fillPresets(const QStringList& titles)
{
    cropFramesPopUpBtn()->clear();
    cropFramesPopUpBtn()->addItems(titles);
}

void CropOneByOnePanel::beginSheet(const QRect& area, const QString& batchWidthText, const QString& batchHeightText,
                                   bool saveToPics, Completion completion)
{
    // The first image is selected and shown before the batch's width and height become the opening
    // crop size.
    setCurrentImgIndex(0);
    saveToPicsSwitch()->setOn(saveToPics);
    beginSheetInside(parentWidget(), area, std::move(completion));
    showCurrentImage();
    applyOpeningCropSize(batchWidthText, batchHeightText);
}

qint64 CropOneByOnePanel::preparedImgIndex() const
{
    // The next index counts as prepared only when the prepared path is non-empty and equals the
    // path at that index. With current index 2 and the prepared path equal to item 3, the result
    // is 3; otherwise it is -1.
    const qint64 next = currentImgIndex() + 1;
    const QString prepared = preparedImagePath();
    return !prepared.isEmpty() && imgPathsToProcess().value(next) == prepared ? next : -1;
}

void CropOneByOnePanel::centerCropFrameInsideImgView()
{
    // The frame is left where it is until an image is loaded.
    if (!imgToRotateOrCrop()->image())
        return;
    CropView* cropView = imgCropView();
    cropView->setFrame(cropView->ensureInsideBoundsFrame(boundsFrameForCropView(cropView)));
}
