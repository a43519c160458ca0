// The drop half of the application delegate: which window a drop opens, and the wait for
// promised files under the progress pop-over.

#include "AppDelegate.h"

#include "AXStatusItemPopup.h"
#include "CropImgWC.h"
#include "Dispatch.h"
#include "ITSwitch.h"
#include "Image.h"
#include "ImageView.h"
#include "Log.h"
#include "MultiResizeConvrtWC.h"
#include "Popover.h"
#include "ProgressIndicator.h"
#include "QtGeometry.h"
#include "StatusItem.h"
#include "Utils.h"
#include "ui_AppDelegate.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

void AppDelegate::mycustomview_didGetDropWithPasteboard_arrOfFilePaths(myDropFilesHereView*,
                                                                       const Pasteboard& pasteboard,
                                                                       const std::optional<QStringList>& paths)
{
    // The drop returns to its source at once; the windows open on the next turn of the loop.
    dispatch::mainAsync(this, [this, pasteboard, paths] { routeDrop(pasteboard, paths); });
}

void AppDelegate::routeDrop(const Pasteboard& pasteboard, const std::optional<QStringList>& paths)
{
    imgsOnlyPathsArr_.clear();
    droppedImageFromOtherApp_ = false;
    if (pasteboard.hasType(PasteboardType::FilePromise) && paths && !paths->isEmpty()) {
        droppedImageFromOtherApp_ = true;
        imgsOnlyPathsArr_ = Utils::getImagesOnlyFromArrPaths(*paths);
        // A promise that holds no image has nothing to wait for: no pop-over for it.
        if (!imgsOnlyPathsArr_.isEmpty())
            _checkFilePaths(imgsOnlyPathsArr_);
        return;
    }
    if (pasteboard.hasType(PasteboardType::FileNames)) {
        imgsOnlyPathsArr_ = Utils::getImagesOnlyFromArrPaths(pasteboard.fileNames());
        if (imgsOnlyPathsArr_.isEmpty())
            return;
        libraryFolderFile_ = Utils::checkIfFileIsFromLibraryFolder(imgsOnlyPathsArr_.first());
        if (imgsOnlyPathsArr_.size() == 1)
            showSignleImgWindow();
        else
            showMultiWindow();
    }
}

void AppDelegate::_checkFilePaths(const QStringList& paths)
{
    stopImport();
    const unsigned generation = ++importGeneration_;
    import_.paths = paths;
    import_.folder = QFileInfo(paths.first()).absolutePath();
    showProgrPopOvr("Loading...");
    for (const QString& path : paths) {
        import_.waits.push_back(Utils::checkPromisedFilePathComplete_andCompletion(path, [this, generation, path](bool) {
            if (generation != importGeneration_)
                return;
            if (import_.paths.size() >= 2)
                progressPopBar()->incrementBy(1);
            import_.completed.append(path);
            if (import_.completed.size() < import_.paths.size())
                return;
            const QStringList finished = import_.paths;
            import_ = {};
            dispatch::mainAsync(this, [this, generation, finished] {
                if (generation != importGeneration_)
                    return;
                if (progrPopOver_->isShown())
                    progrPopOver_->close();
                openWindowForImages(finished);
            });
        }));
    }
}

void AppDelegate::openWindowForImages(const QStringList& paths)
{
    imgsOnlyPathsArr_ = paths;
    if (paths.size() == 1)
        showSignleImgWindow();
    else
        showMultiWindow();
}

void AppDelegate::stopImport()
{
    for (const auto& wait : import_.waits)
        wait->cancel();
    import_ = {};
}

QLabel* AppDelegate::progrPopStatusLbl() const
{
    return progressUi_->progrPopStatusLbl;
}

ProgressIndicator* AppDelegate::progressPopBar() const
{
    return progressUi_->progressPopBar;
}

void AppDelegate::showProgrPopOvr(const QString& status)
{
    if (progrPopOver_->isShown())
        progrPopOver_->close();
    if (statusItemPopup_)
        progrPopOver_->showRelativeToRect(Rect(0, 0, statusItemPopup_->width(), statusItemPopup_->height()),
                                          statusItemPopup_.get(), Popover::Edge::MaxY);
    progrPopStatusLbl()->setText(status);

    ProgressIndicator* bar = progressPopBar();
    const bool several = imgsOnlyPathsArr_.size() >= 2;
    bar->setStyle(several ? ProgressIndicator::Style::Bar : ProgressIndicator::Style::Spinning);
    bar->setIndeterminate(!several);
    bar->resize(several ? 160 : 20, 20);
    if (several) {
        bar->setMinValue(0);
        bar->setMaxValue(imgsOnlyPathsArr_.size());
        bar->setDoubleValue(0);
    }
    bar->move((popContView_->width() - bar->width()) / 2, (popContView_->height() - bar->height()) / 2);
    bar->startAnimation();
}

void AppDelegate::cancelAllPromisedImportOperations()
{
    progrPopStatusLbl()->setText("Data import canceled...");
    const QString folder = import_.folder;
    ++importGeneration_;
    stopImport();
    // Only the import's own folder, and only when it is one of the work folder's drop folders.
    const QString workFolder = QFileInfo(Utils::createTempFileOperationsFolderIfneeded()).canonicalFilePath();
    const QFileInfo dropFolder(folder);
    if (!folder.isEmpty() && !workFolder.isEmpty() && dropFolder.isDir() &&
        QFileInfo(dropFolder.canonicalFilePath()).absolutePath() == workFolder) {
        if (!QDir(dropFolder.canonicalFilePath()).removeRecursively())
            logLine("error deleting TempDir for promised files %s", qPrintable(folder));
    }
    const unsigned cancelled = importGeneration_;
    dispatch::after(1000, this, [this, cancelled] {
        // A drop made meanwhile has its own pop-over, which stays.
        if (cancelled == importGeneration_ && progrPopOver_->isShown())
            progrPopOver_->close();
    });
}

void AppDelegate::showMultiWindow()
{
    if (!multiResizeVC_)
        multiResizeVC_ = std::make_unique<MultiResizeConvrtWC>();
    MultiResizeConvrtWC* batch = multiResizeVC_.get();
    batch->setImgsToResConvrt(imgsOnlyPathsArr_);
    batch->comprFactorLbl()->setText(QString("%1%").arg(batch->compressFactorSlider()->value()));
    batch->saveImgsToPicsSwitch()->setOn(Utils::saveImgsToPicsValue());
    batch->emptyContviewLbl()->setText(QString("%1 images to process").arg(imgsOnlyPathsArr_.size()));
    // The pop-ups are filled before the window shows, rather than just after: the window is
    // sized with them filled (they take their widest item's width), and placed before it is
    // mapped, where the window manager takes the place asked for.
    batch->multiResizePopUpBtn()->clear();
    batch->multiResizePopUpBtn()->addItems(CropImgWC::sizePresetTitles());
    batch->cropFrameAllignmentPopBtn()->clear();
    batch->cropFrameAllignmentPopBtn()->addItems({"Center", "Bottom left", "Bottom right", "Top left", "Top right"});
    // Inside the screen's work area below the drop target, as the editor is: controls out of
    // reach otherwise.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        batch->placeInside(windowArea(*screen));
    batch->show();
    batch->raise();
    batch->activateWindow();
}

CropImgWC* AppDelegate::cropRotateWC() const
{
    return static_cast<CropImgWC*>(cropRotateWC_.data());
}

void AppDelegate::showSignleImgWindow()
{
    // Everything this drop decides is taken now: a drop arriving during the decode must not
    // change how this image opens.
    const QString path = imgsOnlyPathsArr_.first();
    const EditorImageOrigin origin{droppedImageFromOtherApp_, libraryFolderFile_};
    // A big photo takes a moment to decode: that happens off the main thread, and only the
    // latest drop's image reaches the window.
    const unsigned generation = ++editorLoadGeneration_;
    QPointer<AppDelegate> self(this);
    dispatch::globalAsync(dispatch::Priority::High, [self, path, origin, generation] {
        std::shared_ptr<Image> image = Image::fromFile(path);
        // Decoding and the on-screen picture are made here too, so the window opens at once.
        QImage picture = image ? ImageView::previewOf(*image) : QImage();
        if (self)
            dispatch::mainAsync(self, [self, path, origin, generation, image, picture] {
                if (generation == self->editorLoadGeneration_)
                    self->openEditorWithImage(path, image, picture, origin);
            });
    });
}

void AppDelegate::openEditorWithImage(const QString& path, const std::shared_ptr<Image>& image,
                                      const QImage& picture, EditorImageOrigin origin)
{
    // A file whose header or pixels cannot be read would open an empty editor with a
    // meaningless size: say so instead and leave any open editor as it is.
    if (!image || picture.isNull() || !(image->pixelSize().width >= 1) || !(image->pixelSize().height >= 1)) {
        logLine("Could not open image %s", qPrintable(path));
        Utils::showFailureAlertwithTitle_andInformText(
            QString("\u201c%1\u201d could not be opened").arg(QFileInfo(path).fileName()),
            "The file is damaged or is not an image Tavrik can read.");
        return;
    }
    if (!cropRotateWC_)
        cropRotateWC_ = new CropImgWC;
    CropImgWC* editor = cropRotateWC();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        editor->fitMinimumSizeTo(windowArea(*screen));
    editor->openImage(path, image, picture, origin);
    const Rect frame = properWindowFrameToFit(image);
    editor->resize(int(frame.width()), int(frame.height()));
    // Inside the screen's available area, whatever the sizing asked for: the bars must stay in reach.
    if (screen)
        editor->placeInside(windowArea(*screen));
    editor->show();
    editor->raise();
    editor->activateWindow();
}

QRect AppDelegate::windowArea(const QScreen& screen) const
{
    // Where the drop target stands at the top of the area, a window keeps below it: the target
    // would cover the title bar's buttons or the controls at the window's top right.
    QRect area = screen.availableGeometry();
    const QWidget* target = statusItemPopup_ ? statusItemPopup_->statusItem()->window() : nullptr;
    if (target && target->isVisible() && target->frameGeometry().intersects(area))
        area.setTop(std::max(area.top(), target->frameGeometry().bottom() + 1));
    return area;
}

Rect AppDelegate::properWindowFrameToFit(const std::shared_ptr<Image>& image)
{
    CropImgWC* editor = cropRotateWC();
    if (!editor)
        return {};
    const Size minimum = editor->minContentSize();
    const Rect current = fromQtRect(editor->geometry(), 0);
    const Rect fallback(current.origin, minimum);
    // Without a measurable image there is no aspect to keep: the window takes its minimum size.
    if (!image || !(image->size().width >= 1) || !(image->size().height >= 1))
        return fallback;
    const Size imageSize = image->size();
    // The window's chrome around the image view. Taken from the window's current size, so a
    // reused, larger editor sizes the next image exactly as a fresh one would.
    const Rect imageFrame = editor->imgToRotateOrCropFrame();
    const double marginW = current.width() - imageFrame.width();
    const double marginH = current.height() - imageFrame.height();
    double w = minimum.width;
    double h = minimum.height;
    if (minimum.height > minimum.width) {
        const double s = (minimum.height - marginH) / imageSize.height;
        w = imageSize.width * s + marginW;
        h = imageSize.height * s + marginH;
    }
    if (w > h) {
        const double s = (minimum.width - marginW) / imageSize.width;
        w = imageSize.width * s + marginW;
        h = imageSize.height * s + marginH;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(INT_MAX, INT_MAX);
    const double width = w > screenSize.width() ? minimum.width + 150 : std::max(minimum.width, w);
    const double height = h > screenSize.height() ? minimum.height + 150 : std::max(minimum.height, h);
    return {current.origin, {width, height}};
}

