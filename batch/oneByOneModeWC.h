#pragma once
// The one-by-one editing sheet: the editing core walking the batch list one image at a time. The
// image shown is the list item at the current index, and every output takes that item's name,
// extension and format. Skip and back move along the list, dropping the drawing and unsaved edits;
// a save writes the image and moves on; stepping off either end, the cancel button, Command-W or
// closing the window end the sheet, once, with return code 0.
//
// The controller is the sheet's window, begun as a sheet by the batch window, which releases it
// from the sheet's completion handler. The crop sheet is a crop-only form of it.

#include "ImageEditorBase.h"
#include "WindowFit.h"

#include <QStringList>

namespace Ui {
class oneByOneModeWC;
}
class ListImageLoader;

class oneByOneModeWC : public ImageEditorBase {
    Q_OBJECT
public:
    // The sheet's window, with `parentWindow` as its parent.
    explicit oneByOneModeWC(QWidget* parentWindow = nullptr);
    ~oneByOneModeWC() override;

    // The window begun as a sheet: the controller itself.
    QWidget* sheetWindow() { return this; }
    // Begins the sheet on the batch window: at its designed size where `area` has room for it
    // (the window manager's frame included), else compacted to what the area leaves, hung from
    // the batch window's top and kept inside the area.
    void beginSheetInside(QWidget* batchWindow, const QRect& area, std::function<void(int returnCode)> completion);
    QAbstractButton* skipBtn() const;
    QAbstractButton* backBtn() const;
    QAbstractButton* cancelBtn() const;

    QStringList imgPathsToProcess() const { return imgPathsToProcess_; }
    void setImgPathsToProcess(const QStringList& paths) { imgPathsToProcess_ = paths; }
    qint64 currentImgIndex() const { return currentImgIndex_; }
    void setCurrentImgIndex(qint64 index) { currentImgIndex_ = index; }
    // The current list item; empty when the index is off the list.
    QString sourcePath() const override;

    // Shows the current list item with the crop frame over the whole of it: at once when its
    // screen copy was made ready in advance, else once it is loaded, the view staying empty
    // meanwhile. `shown` runs when it is in place. The item after it is then made ready.
    void showCurrentImage(std::function<void()> shown = {});
    // The crop size the batch window opens with: fitted to the whole image when both texts are
    // empty or a side is larger than the image, else these sides; an empty text takes the
    // image's side.
    void applyOpeningCropSize(const QString& widthText, const QString& heightText);

    void skipThisImageAndMoveOnToTheNextOne();
    void goBackToPrevImage();
    void cancelAllClicked();
    bool sheetEnded() const { return ended_; }
    // Writes the output image in the list item's format, to the Pictures folder under the item's
    // name or where the save panel says, then moves on from the image it wrote, unless the user
    // already has; a failed write is told and stays on the image.
    void saveCropRotateResult() override;
    // The window closed by the user: what it showed goes.
    void windowWillClose();
    // Logs the window's screen resolution first.
    void resizeImgView() override;

    // The list item whose screen copy waits ready; empty when none does.
    QString preparedImagePath() const;

protected:
    // Where the sheet parts from the editor.
    // Command-W ends the sheet.
    void closeRequested() override { cancelAllClicked(); }
    // A revert brings the file back under the drawing.
    bool revertClearsDrawing() const override { return false; }
    // The sheet stays open after a conversion or a share, whatever the close switch says.
    bool conversionMayCloseWindow() const override { return false; }
    bool shareMayCloseWindow() const override { return false; }
    // A conversion written where the save panel said is not revealed nor announced.
    bool reportsPanelConversions() const override { return false; }
    // Fitting the crop frame leaves the brush controls as they are.
    bool fitSyncsBrushControls() const override { return false; }
    // The bounds frame is the shown image grown by the margin, fractions and all.
    bool roundsBoundsFrame() const override { return false; }
    // After a resize the strokes scale with the canvas.
    bool rescalesStrokesOnResize() const override { return false; }
    // "Already exists" is shown but not logged.
    bool logsExistingPreset() const override { return false; }
    // The drawing-mode switch works as the editor's (frame hidden, canvas painting): idle, it would leave the brush unusable.
    // Whether a save counts toward the saved-images total and one into Pictures is announced.
    virtual bool countsAndAnnouncesSaves() const { return true; }

    // Whether an item not made ready yet shows at once from its header, its screen picture
    // following from a worker, rather than once it is loaded.
    virtual bool showsUnpreparedItemsAtOnce() const { return false; }
    // The window closed by the user ends the sheet.
    void closeEvent(QCloseEvent* event) override;
    // The least the sheet asks for where there is room.
    void setDesignedMinimumSize(QSize size);

private:
    void moveBy(qint64 step);
    QString pathAt(qint64 index) const;
    // A new image is coming: what belonged to the old one goes; answers the item's path.
    QString startShowingCurrentItem();
    void fitFrameAndFieldsToShownImage();
    void saveFinished(const EditorOutput::WriteResult& result, bool intoPictures, quint64 generation);

    std::unique_ptr<Ui::oneByOneModeWC> form_;
    WindowFit fit_;
    // The size the interface file gives the sheet.
    QSize designedSize_;
    ListImageLoader* loader_ = nullptr;
    QStringList imgPathsToProcess_;
    qint64 currentImgIndex_ = 0;
    bool ended_ = false;
};
