#pragma once
// The editing core shared by the single-image editor window and the one-by-one editing sheet. It
// shows one image, lays the crop frame and the transparent paint canvas exactly over the displayed
// image, keeps the crop-size fields (image pixels) in step with the crop frame both ways, carries
// the brush controls and undo of the canvas, and turns, crops, resizes, converts, saves and shares
// the image of its source path. A subclass loads its own interface file, hands over its widgets
// and tells where the source is and what differs in its window.
//
// Geometry is y up throughout; three sizes meet here: the image's pixels, its points (from its
// resolution) and the view's points (the image is shown scaled down to fit, never enlarged).
// Drawing mode routes the mouse: on, the crop frame is hidden and the canvas paints; off, the
// crop frame is shown and the canvas lets presses through to it.

#include "AKPaintSnapshot.h"
#include "CropViewDelegate.h"
#include "EditorNames.h"
#include "EditorOutput.h"
#include "Geometry.h"

#include <QImage>
#include <QString>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class AKPaintControl;
class AKPaintView;
class ColorWell;
class CropSuper;
class CropView;
class ITSwitch;
class ImageView;
class JMModalOverlay;
class MXButton;
class Popover;
class ProgressIndicator;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class SegmentedControl;
class ShareModVC;
class SharingServicePicker;

class Image;
struct EditorOutlets;

class ImageEditorBase : public QWidget, public CropViewDelegate {
    Q_OBJECT
public:
    // The crop view's frame is its crop rectangle grown by this on every side.
    static constexpr double cropMargin = 5;

    ~ImageEditorBase() override;

    // The file the image came from: its name, extension and format go into every output.
    virtual QString sourcePath() const = 0;

    // Outlets.
    CropSuper* windBckgrView() const;
    AKPaintControl* paintControl() const { return paintControl_; }
    ShareModVC* shareImgVC() const;
    JMModalOverlay* modalOverlay() const { return modalOverlay_; }
    QAbstractButton* resizeImBtn() const;
    ITSwitch* useImgSrcAsSaveDest() const;
    QLineEdit* cropSizeWidthTF() const;
    QLineEdit* cropSizeHeightTF() const;
    ITSwitch* saveToPicturesSwitch() const;
    ITSwitch* cropVisblSwitch() const;
    QLineEdit* brusSizeLbl() const;
    QSlider* brushSizeSlider() const;
    CropView* imgCropView() const;
    Popover* resizeimgPopover() const { return resizeimgPopover_.get(); }
    QLineEdit* resizeWTxtFld() const;
    QLineEdit* resizeHtxtFld() const;
    ITSwitch* proportionsSwitch() const;
    ImageView* imgToRotateOrCrop() const;
    QLabel* imageSmallerThanFrameSelectedLbl() const;
    SegmentedControl* drawingSegment() const;
    ColorWell* brushColorWell() const;
    ProgressIndicator* shareProgressIndic() const;
    ProgressIndicator* saveProgrIndic() const;
    QPushButton* shareBtn() const;
    MXButton* saveBtn() const;
    QComboBox* cropFramesPopUpBtn() const;
    QAbstractButton* deleteCropFrBtn() const;
    Popover* addSizePopOver() const { return addSizePopOver_.get(); }
    QLineEdit* frameToSaveWidthTxtfld() const;
    QLineEdit* frameToSaveHeightTxtfld() const;
    QLabel* saveFrameMsgLbl() const;
    QComboBox* resizePopUpBtn() const;
    Popover* compressSinglePopOver() const { return compressSinglePopOver_.get(); }
    QLabel* comprFactorLbl() const;
    QSlider* compressFactorSlider() const;
    ProgressIndicator* conversionInProgressIndic() const;
    QWidget* addCropFrameView() const;

    // The canvas of the paint control.
    AKPaintView* paintView() const;

    float stepValue() const { return stepValue_; }
    void setStepValue(float step) { stepValue_ = step; }
    float stepForBrushValue() const { return stepForBrushValue_; }
    void setStepForBrushValue(float step) { stepForBrushValue_ = step; }

    bool fromAnotherApp() const { return fromAnotherApp_; }
    void setFromAnotherApp(bool fromAnotherApp) { fromAnotherApp_ = fromAnotherApp; }
    bool imgIsAttachment() const { return imgIsAttachment_; }
    void setImgIsAttachment(bool attachment) { imgIsAttachment_ = attachment; }

    // Geometry.
    // The crop frame over the whole displayed image and the canvas exactly over the image;
    // answers the crop view's new frame.
    Rect makeCropViewFitImgBounds() { return makeCropViewFitImgBounds(false); }
    Rect makeCropViewFitImgBounds(bool rescaleStrokes);
    static float getScaleForRealImgSize_incell(Size size, const Rect& cell);
    static Size getScaledImgSizeForRealImgSize_incell(Size size, const Rect& cell);
    Rect getImgRectInsideImgView();
    Rect getImgRect();
    // "WxH" of the crop rectangle in image pixels; empty when there is no image to measure.
    QString getcropImgSizeDimensions();
    void updateCropSizeValues();
    void swapvaluesImgWH();
    bool isTextFieldInFocus(const QLineEdit* field) const;
    // The image view placed for the image at 72 dpi on the window's screen, and the crop frame
    // fitted to it.
    virtual void resizeImgView();

    // Crop alignment, a CropAlignment; the crop rectangle's corner meets the image's corner, and
    // any other value gives an empty rectangle.
    static Rect getImgRectForImgRect_cropFrameSize_alignment(const Rect& imgRect, Size cropFrameSize, int alignment);
    void cropFrameWithAlignment(int alignment);

    // CropViewDelegate.
    Rect boundsFrameForCropView(CropView* cropView) override;
    void draggedCroppedView() override;
    void eventHappened(QKeyEvent* event) override;

    // Actions (the sender's tag or state is read where it matters).
    void brushEraserChanged();
    void colorChanged();
    void brushSizeChanged();
    void cleanEverythingDrawn();
    void undoPressed();
    void redoPressed();
    void changeCropAlignment(QWidget* sender);
    void saveToPicsToggle(ITSwitch* sender);
    void revealTavrikPicsSavefolder();

    // Typing in the window's fields.
    void textDidChange();
    void textDidEndEditing();
    void controlTextDidChange();
    void UndoManagerChange();
    // Another program came to the front: the share overlay gives way to it.
    void foremostAppActivated(const QString& bundleIdentifier);
    void closeVisibleModalOverlay();
    // Any of the window's fields may be typed in.
    bool textShouldBeginEditing(const QLineEdit*) const { return true; }
    // The window came to the front: nothing changes.
    void windowDidBecomeKey() {}
    // The drawing-mode switch: on, the crop frame hides and the canvas takes the mouse.
    void changeCropVisbleValue();

    void showAccessDeclinedByUserAlert();

    // Rotate, crop and revert. A change that yields no image keeps the image shown.
    void rotateBy90right();
    void rotateBy90Left();
    void cropImage();
    // The source file loaded afresh, the crop frame over the whole of it.
    void revertCropChanges();
    // The window's keys, also those the crop frame passes on.
    void keyDown(QKeyEvent* event);
    // A key typed in one of the controller's text fields; true when it was a command handled here.
    bool control_textView_doCommandBySelector(QLineEdit* field, QKeyEvent* event);

    // Convert, save and PDF export.
    void showConvertCompressPopover(QWidget* sender);
    void sliderValueChanged();
    void convrtImgAction(QWidget* sender);
    // The output image (the edited image with the drawing) converted, or exported as a one-page
    // PDF, as it is when called.
    void convertImg2Type_comprFactor(unsigned fileType, float factor);
    void exportImgAsPDF();
    virtual void saveCropRotateResult();
    // The drawing to go into outputs at the image's pixel size; it renders to null when it goes
    // into none (drawing mode off or nothing drawn). Taken on the main thread, it is rendered and
    // composited on a worker: a photo-sized rendering would hold the window up for seconds.
    AKPaintSnapshot strokesForOutput();
    void showSaveProgress(bool show);
    void showShareProgress(bool show);
    void showProcessingProgress(bool show);
    // Whether a save, conversion, export or share file is being written, for this image or one
    // shown before it; Save, Convert and Share wait for it.
    bool isWriting() const;

    // Presets and resize.
    // The user's size presets in the preset file's order, "select size" first.
    static QStringList sizePresetTitles();
    // The crop-frame pop-up filled from the preset file, "select size" chosen.
    void reloadCropFramePresets();
    void cropfrPopUpBtnAction();
    void addCropFrameSize(QWidget* sender);
    void addUserSize();
    void deleteCropFrame();
    void refreshCropSizeBtnAction();
    void showResizePopOver(QWidget* sender);
    void resizePopUpChangedValue();
    void proportionCBAction();
    // Scales the image off the main thread; the result is dropped when the image changed, a
    // newer resize was asked for or the window closed meanwhile.
    void resizeDonePressed();

    // Sharing.
    // Writes the share file, then slides the share panel in.
    void showShareMenu();
    void showShareOverlayPanel(QWidget* controller);
    // Writes the share file, then offers the desktop's services for it next to `view`.
    void showMoreSharingOptionsLocationObj(QWidget* view);
    // The share panel's buttons: the file of the last share, by the button's tag.
    void shareImgWithTag(int tag);
    // A new message with a copy of the file attached, then the window closed when the user's
    // switch says so; the user is told when the mail program cannot be reached.
    void mailSharedFile(const QString& path);

protected:
    ImageEditorBase(QWidget* parent, Qt::WindowFlags flags);
    // Takes the widgets of the subclass's interface file, already set up, and wires them.
    void takeOutlets(const EditorOutlets& outlets);

    // What the windows do differently.
    // Command-W: the window's way of going away.
    virtual void closeRequested() = 0;
    // Whether a revert also throws the drawing away.
    virtual bool revertClearsDrawing() const { return true; }
    // Whether a conversion into the Pictures folder closes the window (the user's switch says).
    virtual bool conversionMayCloseWindow() const { return true; }
    // Whether a file handed to the mail program closes the window (the user's switch says).
    virtual bool shareMayCloseWindow() const { return true; }
    // Whether a conversion written where a save panel chose is reported.
    virtual bool reportsPanelConversions() const { return true; }
    // Whether fitting the crop frame reads the brush size back from the canvas.
    virtual bool fitSyncsBrushControls() const { return true; }
    // Whether the crop frame's bounds reach out to whole points around the shown image.
    virtual bool roundsBoundsFrame() const { return true; }
    // Whether the strokes keep their width on screen when a resize changes the canvas's size.
    virtual bool rescalesStrokesOnResize() const { return true; }
    // Whether adding a preset that is already listed is logged.
    virtual bool logsExistingPreset() const { return true; }
    // Whether the image rectangle the crop frame is aligned to has its sides rounded down to half
    // points.
    virtual bool roundsImageRectToHalfPoints() const { return false; }
    // Whether the window offers the crop tools alone: no turning, resizing or preset editing,
    // by button or key.
    virtual bool offersCropAlone() const { return false; }

    // A new image takes the place of the old: the drawing, its undo history and an open
    // compression pop-over belong to the old one and go; work started for it is not applied.
    void startNewImage();
    quint64 imageGeneration() const { return imageGeneration_; }
    // What the window leaves behind when it closes: the drawing, the image, the presets and the
    // share file.
    void clearForClose();

    // Each bar on one row where the window is wide enough for it, else on two.
    void wrapBarsToWidth();
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<EditorOutlets> ui;

private:
    void windowDidLoad();
    void connectControls();
    void applyDrawingMode();
    // makeCropViewFitImgBounds without the layout pass, which would move the image view back.
    Rect fitCropViewToShownImage(bool rescaleStrokes);
    // The brush's sprite diameter, with the spacing that keeps strokes solid.
    void setBrushPointSize(float pointSize);
    void syncBrushControlsWithCanvas();
    // Pixel size (W, H), pixels per point r and display scale s; false when the image cannot
    // be measured (none, or a side under 1).
    bool imageMetrics(Size* pixelSize, float* pixelsPerPoint, float* displayScale);
    void clampCropSizeField(QLineEdit* field, double limit);
    // The slider's value rounded to a whole number of steps, without telling its watchers.
    static void snapToStep(QSlider* slider, float step);
    void connectTransformControls();
    void connectOutputControls();
    void rotate(bool clockwise);
    // A write of the indicator's kind started (busy) or ended: the indicator shows while one of
    // its writes runs, and the output buttons can be pressed only while none runs.
    void setBusy(ProgressIndicator* indicator, bool busy);
    // One step of the size or brush field in focus, up or down.
    void stepFieldInFocus(int delta);
    // The write of a conversion or export, off the main thread, then on the main one its report
    // (when `report`) or its failure alert, and the window closed after a written file when
    // `mayClose` and the user's switch say so.
    void writeThenFinish(std::function<EditorOutput::WriteResult()> write, bool report, bool mayClose);
    // Writes the share file off the main thread under the share indicator, then `then` on the
    // main thread with the file written. A failure is said instead; `then` does not run either
    // when the window went away or the image changed meanwhile, though the busy state ends.
    void writeShareFile(std::function<void(const QString& written)> then);

    // Presets and resize.
    void connectPresetControls();
    void setDeleteCropFrameShown(bool shown);
    void fillResizeFieldsWithImageSize();
    static void showTransientMessage(QLabel* label, const QString& text);
    quint64 resizeGeneration_ = 0;

    // Sharing.
    void connectShareControls();
    QPointer<SharingServicePicker> sharingPicker_;
    QString sharePath_;  // the last share file written, removed when the window closes

    AKPaintControl* paintControl_ = nullptr;
    JMModalOverlay* modalOverlay_ = nullptr;
    std::unique_ptr<Popover> resizeimgPopover_;
    std::unique_ptr<Popover> addSizePopOver_;
    std::unique_ptr<Popover> compressSinglePopOver_;
    float stepValue_ = 0;
    float stepForBrushValue_ = 0;
    quint64 imageGeneration_ = 0;
    // The writes running, by their indicator.
    std::map<const ProgressIndicator*, int> runningWrites_;
    bool fromAnotherApp_ = false;
    bool imgIsAttachment_ = false;
    std::vector<QPointer<QLineEdit>> observedFields_;
};
