// The batch window opens the one-by-one editing sheet on its list and releases it when it ends.

#include "MultiResizeConvrtWC.h"

#include "AKPaintView.h"
#include "BatchCrop.h"
#include "ITSwitch.h"
#include "Log.h"
#include "SegmentedControl.h"
#include "Utils.h"
#include "oneByOneModeWC.h"
#include "ui_MultiResizeConvrtWC.h"

#include <QDialog>

void MultiResizeConvrtWC::oneByoneModeAction()
{
    if (oneByOneModeWC_ || imgsToResConvrt_.isEmpty())
        return;
    auto* sheet = new oneByOneModeWC(this);
    oneByOneModeWC_ = sheet;
    sheet->reloadCropFramePresets();
    sheet->setImgPathsToProcess(imgsToResConvrt_);
    sheet->setCurrentImgIndex(0);
    sheet->saveToPicturesSwitch()->setOn(Utils::saveImgsToPicsValue());
    sheet->paintView()->paintSession()->clear();
    sheet->paintView()->update();
    sheet->drawingSegment()->selectSegmentWithTag(0);
    sheet->paintView()->setEraser(false);
    sheet->brusSizeLbl()->setText(QString::number(sheet->brushSizeSlider()->value()));

    sheet->beginSheetInside(this, sheetArea(), [this](int returnCode) {
        if (returnCode == 0)
            logLine("Cancel button tapped");
        else if (returnCode == 1)
            logLine("Done button tapped");
        // Released from the event loop: the sheet may be inside one of its own calls.
        if (oneByOneModeWC_)
            oneByOneModeWC_->sheetWindow()->deleteLater();
        oneByOneModeWC_ = nullptr;
    });
    // The crop fields are read now, while the first image is still being loaded.
    const QString cropWidth = BatchCrop::givenSideText(ui->cropWidthTxtFld->text());
    const QString cropHeight = BatchCrop::givenSideText(ui->cropHightTxtFld->text());
    sheet->showCurrentImage([sheet, cropWidth, cropHeight] { sheet->applyOpeningCropSize(cropWidth, cropHeight); });
}
