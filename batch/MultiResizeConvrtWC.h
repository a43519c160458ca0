#pragma once
// The batch window: one list of image paths and the operations on the whole of it (resize,
// rename, convert, merge into one PDF; crop and the one-by-one sheets come with their own work).
//
// Every operation takes its inputs from the controls on the main thread, chooses its destination
// (the Pictures output folder when the switch is on, else a folder panel), enters the busy state
// (every control disabled, spinner running), runs the batch engine on a global queue and comes
// back to the main queue to leave the busy state and give the completion report. Every path that
// enters the busy state leaves it.
//
// The application delegate creates the window once, fills it through the accessors below and
// shows it again with each new list.

#include "Geometry.h"
#include "WindowFit.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class MultiResizeConvrtWC;
}
class CropOneByOnePanel;
class ITSwitch;
class Popover;
class ProgressIndicator;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QListWidget;
class oneByOneModeWC;

class MultiResizeConvrtWC : public QWidget {
    Q_OBJECT
public:
    explicit MultiResizeConvrtWC(QWidget* parent = nullptr);
    ~MultiResizeConvrtWC() override;

    QStringList imgsToResConvrt() const { return imgsToResConvrt_; }
    void setImgsToResConvrt(const QStringList& paths);
    // The paths the last operation wrote, in list order, and the file names it skipped.
    QStringList revealInFinderPaths() const { return revealInFinderPaths_; }
    QStringList skippedImgNamesWithDontEnlargeSettingArr() const { return skippedImgNames_; }
    bool stillrunninOper() const { return stillrunninOper_; }
    bool droppedImageFromOtherApp() const { return false; }
    bool libraryFolderFile() const { return false; }
    float stepValue() const { return stepValue_; }

    // Outlets.
    QLabel* emptyContviewLbl() const;
    ProgressIndicator* progIndic() const;
    QListWidget* imgsListView() const;
    ITSwitch* saveImgsToPicsSwitch() const;
    QCheckBox* mergeIntoOnePDF() const;
    QLineEdit* widthTextField() const;
    QLineEdit* heightTextField() const;
    QComboBox* multiResizePopUpBtn() const;
    ITSwitch* proporResizeSwitch() const;
    QAbstractButton* resizeDoneBtn() const;
    QSlider* compressFactorSlider() const;
    QLabel* comprFactorLbl() const;
    QLineEdit* renameImageTxtFld() const;
    QLineEdit* renamePrefix() const;
    QLineEdit* renameSufix() const;
    ITSwitch* removeSourceAfterRename() const;
    QAbstractButton* renameImgsBtn() const;
    QLineEdit* cropWidthTxtFld() const;
    QLineEdit* cropHightTxtFld() const;
    QComboBox* cropFrameAllignmentPopBtn() const;
    ITSwitch* cropPreviewSwitch() const;
    QAbstractButton* startCropBtn() const;
    ITSwitch* useIMGsrcAsSavePath() const;
    // The convert button of a tag from 1 (PNG) to 5 (PDF).
    QAbstractButton* convertButton(int tag) const;
    QAbstractButton* oneByOneBtn() const;
    Popover* cropAlignHintPopover() const { return cropAlignHintPopover_.get(); }
    // The crop sheet while it is open, else null.
    CropOneByOnePanel* cropOnebyOnePanel() const { return cropOnebyOnePanel_; }

    // Destination and busy state.
    void openPnlDestPathSenderTag(int tag);
    // Text and no count: busy with the text. No text and no count: idle, status line empty.
    // Count: idle, the status line counts the images.
    void showProcessingProgressLabelTxt_showNumOfImgs(const QString& text, bool showNumOfImgs);

    // Actions.
    void sliderValueChanged();
    void saveToPicsSwitchAction(ITSwitch* sender);
    void revealTavrikPicsSavefolder();
    void oneByoneModeAction();
    void showHintForCropResizeTxtFlds(QWidget* sender);
    void multiResizePopBtnValuChanged();
    void proporResizeSwAction();
    void doneBtnPressed(QAbstractButton* sender);
    void renameImgsPressed(QAbstractButton* sender);
    void startCroppingMultiFiles(QAbstractButton* sender);
    void convrtImgAction(QAbstractButton* sender);

    // The runs, into a chosen folder.
    void resizeMultiImgs(const QString& folder);
    void renameMulti(const QString& folder);
    void convertMulti_andConvrtTag(const QString& folder, int tag);
    // Crop: the too-small check, its alerts, and the run of the images that are not skipped. The
    // check measures off the main thread, the window busy, and calls `measured` back on it.
    void tooSmallImgNameForCropFrame_alignment(Size frameSize, int alignment, std::function<void()> measured);
    void showAllSkippedForCrop();
    void showSkippedAlertForCrop(int tag);
    void cropMultiImgs_alignment_shouldPReview(const QString& folder, int alignment, bool preview);
    void proceedImgs_toCropAndSave_cropSize_align(const QStringList& paths, const QString& folder, Size cropSize,
                                                  int alignment);
    void showAllignmentHint(QWidget* sender);

    // Typing in the fields.
    void controlTextDidChange(QLineEdit* field);
    bool isTextFieldInFocus(const QLineEdit* field) const;

    void showAccessDeclinedByUserAlert();

    // Sized and placed inside a screen's work area (the window manager's frame included) and
    // centred in it; the sheets it opens keep inside the same area.
    void placeInside(const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void windowDidLoad();
    void connectControls();
    // Arrow up and down step a resize field; Enter starts the resize or the crop of its field.
    bool doCommand(QLineEdit* field, int key);
    // The Pictures output folder, made when missing.
    static QString picturesDestination();
    // Runs the work on a global queue, then leaves the busy state on the main queue and hands on
    // its result; nothing, after an alert, when the work stopped before its end.
    template <typename Result>
    void inBackgroundThen(std::function<Result()> work, std::function<void(std::optional<Result>)> then);
    // The same for a run: what it did not write logged, and its result reported whatever happened.
    template <typename Result>
    void runThenFinish(std::function<Result()> work, std::function<void(Result)> finish);
    void startMerge();
    void connectCropControls();
    // Crop goes on into the Pictures output folder or a chosen one.
    void continueCrop(int tag);
    void openCropSheet();
    // The group of each operation, whose two rows go side by side when the window is too short
    // for them one under the other.
    QList<QBoxLayout*> operationRows() const;
    // True when that changed them; the window is laid out anew when it is next activated.
    bool setOperationRowsSideBySide(bool sideBySide);
    QSize minimumSizeWithOperationRowsSideBySide(bool sideBySide);
    // The least the window needs with the rows one under the other and side by side.
    void measureLayouts();
    // Where the sheets fit: the area the window was placed inside, else its screen's.
    QRect sheetArea() const;

    std::unique_ptr<Ui::MultiResizeConvrtWC> ui;
    QStringList imgsToResConvrt_;
    QStringList revealInFinderPaths_;
    QStringList skippedImgNames_;
    // The skipped images themselves: two files may share a name in different folders.
    QStringList skippedCropPaths_;
    std::unique_ptr<Popover> cropAlignHintPopover_;
    CropOneByOnePanel* cropOnebyOnePanel_ = nullptr;
    bool stillrunninOper_ = false;
    float stepValue_ = 0;
    // The one-by-one editing sheet's controller while the sheet is open.
    QPointer<oneByOneModeWC> oneByOneModeWC_;
    WindowFit fit_;
    QRect placedArea_;
    int stackedMinimumHeight_ = 0;
};
