#pragma once
// The widgets an editing window hands its editing core, and the two bars that hold most of them,
// by the names its interface file gives them. The editor window and the one-by-one sheet each load their own file; both name these
// widgets alike, so one list serves to take them from either.

#include "AKPaintView.h"
#include "ColorWell.h"
#include "CropSuper.h"
#include "CropView.h"
#include "ITSwitch.h"
#include "ImageView.h"
#include "MXButton.h"
#include "ProgressIndicator.h"
#include "SegmentedControl.h"
#include "ShareModVC.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#define TAVRIK_EDITOR_OUTLETS(X) \
    X(QToolButton, addCropFrameBtn) \
    X(QWidget, addCropFrameView) \
    X(QWidget, addSizePopoverView) \
    X(QHBoxLayout, bottomBarLayout) \
    X(QPushButton, addUserSizeBtn) \
    X(QToolButton, alignBottomLeftBtn) \
    X(QToolButton, alignBottomRightBtn) \
    X(QToolButton, alignCenterBtn) \
    X(QToolButton, alignTopLeftBtn) \
    X(QToolButton, alignTopRightBtn) \
    X(QLineEdit, brusSizeLbl) \
    X(ColorWell, brushColorWell) \
    X(QSlider, brushSizeSlider) \
    X(QToolButton, clearDrawingBtn) \
    X(QLabel, comprFactorLbl) \
    X(QSlider, compressFactorSlider) \
    X(QWidget, compressPopoverView) \
    X(ProgressIndicator, conversionInProgressIndic) \
    X(QPushButton, convertBmpBtn) \
    X(QPushButton, convertBtn) \
    X(QPushButton, convertJpegBtn) \
    X(QPushButton, convertPdfBtn) \
    X(QPushButton, convertPngBtn) \
    X(QPushButton, convertTiffBtn) \
    X(QToolButton, cropBtn) \
    X(QComboBox, cropFramesPopUpBtn) \
    X(QLineEdit, cropSizeHeightTF) \
    X(QLineEdit, cropSizeWidthTF) \
    X(ITSwitch, cropVisblSwitch) \
    X(QToolButton, deleteCropFrBtn) \
    X(SegmentedControl, drawingSegment) \
    X(QLineEdit, frameToSaveHeightTxtfld) \
    X(QLineEdit, frameToSaveWidthTxtfld) \
    X(QLabel, imageSmallerThanFrameSelectedLbl) \
    X(CropView, imgCropView) \
    X(ImageView, imgToRotateOrCrop) \
    X(AKPaintView, paintView) \
    X(ITSwitch, proportionsSwitch) \
    X(QToolButton, redoBtn) \
    X(QToolButton, refreshCropSizeBtn) \
    X(QPushButton, resizeDoneBtn) \
    X(QLineEdit, resizeHtxtFld) \
    X(QToolButton, resizeImBtn) \
    X(QComboBox, resizePopUpBtn) \
    X(QWidget, resizePopoverView) \
    X(QLineEdit, resizeWTxtFld) \
    X(QToolButton, revealPicsFolderBtn) \
    X(QToolButton, revertBtn) \
    X(QToolButton, rotateLeftBtn) \
    X(QToolButton, rotateRightBtn) \
    X(MXButton, saveBtn) \
    X(QLabel, saveFrameMsgLbl) \
    X(ProgressIndicator, saveProgrIndic) \
    X(ITSwitch, saveToPicturesSwitch) \
    X(QPushButton, shareBtn) \
    X(ShareModVC, shareImgVC) \
    X(ProgressIndicator, shareProgressIndic) \
    X(QHBoxLayout, toolbarLayout) \
    X(QToolButton, undoBtn) \
    X(ITSwitch, useImgSrcAsSaveDest) \
    X(CropSuper, windBckgrView)

struct EditorOutlets {
#define TAVRIK_EDITOR_OUTLET_MEMBER(Type, name) Type* name = nullptr;
    TAVRIK_EDITOR_OUTLETS(TAVRIK_EDITOR_OUTLET_MEMBER)
#undef TAVRIK_EDITOR_OUTLET_MEMBER

    // Every outlet of a form set up from an interface file that names them all.
    template <typename Form>
    static EditorOutlets of(const Form& form)
    {
        EditorOutlets outlets;
#define TAVRIK_EDITOR_OUTLET_TAKE(Type, name) outlets.name = form.name;
        TAVRIK_EDITOR_OUTLETS(TAVRIK_EDITOR_OUTLET_TAKE)
#undef TAVRIK_EDITOR_OUTLET_TAKE
        return outlets;
    }
};
