#pragma once
// The crop sheet over the batch window: the batch list one image at a time, each with a movable
// crop frame that a preset, typed sides or an alignment can also set, cropped, reverted, saved
// (into the Pictures output folder or a chosen file) or skipped. The sheet ends after the last
// image, on Back from the first, or on Cmd+W, and hands its return code to the batch window on the
// next turn of the event loop; the batch window then releases it.
//
// While the user works on one image the next one's screen picture is made on a worker, so
// stepping on shows it at once; the sheet never holds more than those two images.

#include "CropFrameGeometry.h"
#include "CropViewDelegate.h"
#include "Geometry.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class CropOneByOnePanel;
}
class CropSuper;
class CropView;
class ITSwitch;
class Image;
class ImageView;
class QComboBox;
class QLabel;
class QLineEdit;

class CropOneByOnePanel : public QDialog, public CropViewDelegate {
    Q_OBJECT
public:
    // The crop view's frame is its crop rectangle grown by this on every side.
    static constexpr double cropMargin = 5;
    using Completion = std::function<void(int returnCode)>;

    explicit CropOneByOnePanel(QWidget* batchWindow);
    ~CropOneByOnePanel() override;

    // Outlets.
    ImageView* imgToRotateOrCrop() const;
    CropView* imgCropView() const;
    CropSuper* windBckgrView() const;
    QLineEdit* cropSizeWidthTF() const;
    QLineEdit* cropSizeHeightTF() const;
    QComboBox* cropFramesPopUpBtn() const;
    QLabel* imageSmallerThanFrameSelectedLbl() const;
    ITSwitch* saveToPicsSwitch() const;

    QStringList imgPathsToProcess() const { return imgPathsToProcess_; }
    void setImgPathsToProcess(const QStringList& paths) { imgPathsToProcess_ = paths; }
    qint64 currentImgIndex() const { return currentImgIndex_; }
    void setCurrentImgIndex(qint64 index) { currentImgIndex_ = index; }
    // Held for whoever opens the sheet; the sheet itself never reads them.
    QStringList revealInFinderPaths() const { return revealInFinderPaths_; }
    void setRevealInFinderPaths(const QStringList& paths) { revealInFinderPaths_ = paths; }
    QString parDestFolder() const { return parDestFolder_; }
    void setParDestFolder(const QString& folder) { parDestFolder_ = folder; }
    bool fromAnotherApp() const { return fromAnotherApp_; }
    void setFromAnotherApp(bool fromAnotherApp) { fromAnotherApp_ = fromAnotherApp; }
    bool imgIsAttachment() const { return imgIsAttachment_; }
    void setImgIsAttachment(bool attachment) { imgIsAttachment_ = attachment; }
    // The preset pop-up's entries, "select size" first.
    void fillPresets(const QStringList& titles);

    // Shows the first image with the batch window's crop sides when they fit it (an empty side
    // is the image's own), else with the frame over the whole image, and opens the sheet.
    // `completion` runs once, on the batch window's next turn of the event loop after the end.
    void beginSheet(const QString& batchWidthText, const QString& batchHeightText, bool saveToPics,
                    Completion completion);
    void endSheet_returnCode(int returnCode);
    bool sheetEnded() const { return ended_; }
    // The index whose screen picture is ready for the next step, or -1.
    qint64 preparedImgIndex() const;

    // Geometry.
    Rect makeCropViewFitImgBounds();
    void updateCropSizeValues();
    Rect getImgRectInsideImgView() const;
    Rect getImgRect() const;
    // "WxH" of the crop rectangle in image pixels; empty when the image cannot be measured.
    QString getcropImgSizeDimensions() const;
    void cropFrameWithAlignment(int alignment);
    bool isTextFieldInFocus(const QLineEdit* field) const;
    // The fields set to the image's whole pixel size.
    void swapvaluesImgWH();
    // The crop frame over the whole shown image, kept inside its bounds.
    void centerCropFrameInsideImgView();
    // The image view placed for the image at 72 dpi on the sheet's screen, the crop frame fitted to it.
    void resizeImgView();
    void showAccessDeclinedByUserAlert();

    // CropViewDelegate.
    Rect boundsFrameForCropView(CropView* cropView) override;
    void draggedCroppedView() override;
    void eventHappened(QKeyEvent* event) override;

    // Actions.
    void cropfrPopUpBtnAction();
    void changeCropAlignment(QWidget* sender);
    void cropImage();
    void revertCropChanges();
    void saveCropRotateResult();
    void skipThisImageAndMoveOnToTheNextOne();
    void goBackToPrevImage();
    // Wired to nothing and does nothing; the back button's action is goBackToPrevImage().
    void goBackToPrevImg() {}
    void cancelAllClicked();
    void saveToPicsSwAction();
    void revealTavrikPicsSavefolder();
    void refreshCropSizeBtnAction();
    void keyDown(QKeyEvent* event);
    // A key typed in a size field; true when it was a command handled here.
    bool control_textView_doCommandBySelector(QLineEdit* field, QKeyEvent* event);
    void textDidChange();
    // Both size fields may always be typed in.
    bool textShouldBeginEditing(const QLineEdit*) const { return true; }

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Prepared;
    void windowDidLoad();
    void connectControls();
    // False when the shown image cannot be measured.
    bool imageMetrics(CropFrameGeometry::Metrics* metrics) const;
    void showImageAt(qint64 index);
    void prepareImageAt(qint64 index);
    void advanceBy(qint64 step);
    // makeCropViewFitImgBounds without the layout pass, which would move the image view back.
    Rect fitCropViewToShownImage();
    // The crop frame sized from the fields, from its current origin.
    void sizeCropViewFromFields();
    // The crop frame sized to a crop of that many image pixels, from its current origin.
    void setCropFramePixelSize(Size size);
    void stepFieldsInFocus(int delta);
    void writeThenAdvance(const QString& destPath, bool fromPanel);
    void windowWillClose();

    std::unique_ptr<Ui::CropOneByOnePanel> ui;
    QStringList imgPathsToProcess_;
    qint64 currentImgIndex_ = 0;
    QStringList revealInFinderPaths_;
    QString parDestFolder_;
    bool fromAnotherApp_ = false;
    bool imgIsAttachment_ = false;
    Completion completion_;
    bool ended_ = false;
    bool saving_ = false;
    std::unique_ptr<Prepared> prepared_;
    quint64 preparation_ = 0;
};
