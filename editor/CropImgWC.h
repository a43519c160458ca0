#pragma once
// The single-image editor window: the editing core on the image of one source file.
//
// To show an image the opener calls openImage(), then sizes and shows the window.
// Closing the window posts "cropWindowClosed" on the default notification centre.

#include "ImageEditorBase.h"
#include "WindowFit.h"

namespace Ui {
class CropImgWC;
}

// Where an opened image came from, as the drop that asked for it told.
struct EditorImageOrigin {
    bool fromAnotherApp = false;     // a file another program promised and wrote
    bool libraryFolderFile = false;  // a file from inside the Library folder
};

class CropImgWC : public ImageEditorBase {
    Q_OBJECT
public:
    explicit CropImgWC(QWidget* parent = nullptr);
    ~CropImgWC() override;

    // Fills the window for a new image: its path, the image with its on-screen picture (made
    // beforehand off the main thread; made here when null), the crop size, the presets, the
    // brush and the switches, a fresh drawing, and the crop frame over the whole image. The
    // window itself is left for the caller to size and show.
    void openImage(const QString& path, std::shared_ptr<Image> image, const QImage& picture, EditorImageOrigin origin);

    QString imgPathToProcess() const { return imgPathToProcess_; }
    // A new source image: the drawing and its undo history belong to the old one and go.
    void setImgPathToProcess(const QString& path);
    QString sourcePath() const override { return imgPathToProcess_; }

    // The window's minimum size, and the image view's frame in the window (y up): what sizing
    // the window to an image starts from.
    Size minContentSize() const;
    Rect imgToRotateOrCropFrame();
    // The controls with each bar on two rows, and the image area still of use.
    static constexpr QSize compactSize{720, 440};
    // Fits the window to a screen's available area: the minimum size is the designed one where
    // the area has room for it (the window manager's frame included), else what the area leaves,
    // never less than the controls need with each bar on two rows. Sent before the window is
    // sized for an image.
    void fitMinimumSizeTo(const QRect& area);
    // The window, its frame included, at most as large as the area and centred in it; fitted
    // again once the window manager has framed it.
    void placeInside(const QRect& area);

protected:
    void closeRequested() override { close(); }
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::CropImgWC> form_;
    QString imgPathToProcess_;
    // From the minimum size the interface file gives the window.
    WindowFit fit_;
};
