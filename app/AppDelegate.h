#pragma once
// The application delegate: builds the status item with its panel, takes the drops on it, asks
// once whether Tavrik should start at login, answers clicks on its notifications, and empties
// the work folder at quit and after the machine wakes.

#include "Geometry.h"
#include "UserNotifications.h"
#include "myDropFilesHereView.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class AppDelegate;
}
namespace Utils {
class PromisedFileWait;
}
class AXStatusItemPopup;
class CropImgWC;
struct EditorImageOrigin;
class Image;
class MultiResizeConvrtWC;
class Popover;
class ProgressIndicator;
class QLabel;
class QScreen;
class TavrikIntroSliderWC;
class TellaFriendWC;

class AppDelegate : public QObject, public myDropFilesHereViewDelegate, public UserNotificationCenterDelegate {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    void application_openFiles(const QStringList& files);

    bool userNotificationCenter_shouldPresentNotification(UserNotificationCenter& center,
                                                          const UserNotification& notification) override;
    void userNotificationCenter_didActivateNotification(UserNotificationCenter& center,
                                                        const UserNotification& notification) override;
    void mycustomview_didGetDropWithPasteboard_arrOfFilePaths(myDropFilesHereView* view, const Pasteboard& pasteboard,
                                                              const std::optional<QStringList>& paths) override;

    // Drop routing and promised-file imports.
    void _checkFilePaths(const QStringList& paths);
    void showProgrPopOvr(const QString& status);
    void cancelAllPromisedImportOperations();
    void showMultiWindow();
    void showSignleImgWindow();
    // The editor window's frame for an image (y up, origin kept); the minimum size when there
    // is no editor or no measurable image.
    Rect properWindowFrameToFit(const std::shared_ptr<Image>& image);

    void cropWindowClosed();
    void receiveWakeNotif();
    void showSliderTutorial();
    bool dontshowIntroSlides() const;
    bool dontShowTutSlideAtStartUp() const;
    void launchAtLogInAlertIfNeeded();
    void showTellaFriendWindow();

    AXStatusItemPopup* statusItemPopup() const { return statusItemPopup_.get(); }
    TavrikIntroSliderWC* introSliderTutWC() const { return introSliderTutWC_.get(); }
    TellaFriendWC* tellfriendWC() const { return tellfriendWC_.get(); }
    CropImgWC* cropRotateWC() const;
    MultiResizeConvrtWC* multiResizeVC() const { return multiResizeVC_.get(); }
    QStringList imgsOnlyPathsArr() const { return imgsOnlyPathsArr_; }
    bool droppedImageFromOtherApp() const { return droppedImageFromOtherApp_; }
    bool libraryFolderFile() const { return libraryFolderFile_; }
    Popover* progrPopOver() const { return progrPopOver_.get(); }
    QLabel* progrPopStatusLbl() const;
    ProgressIndicator* progressPopBar() const;
    QWidget* popContView() const { return popContView_; }

private:
    void routeDrop(const Pasteboard& pasteboard, const std::optional<QStringList>& paths);
    void openWindowForImages(const QStringList& paths);
    void openEditorWithImage(const QString& path, const std::shared_ptr<Image>& image, const QImage& picture,
                             EditorImageOrigin origin);
    // The screen's work area below the drop target, which stays on top of every window: where
    // the editor and the batch window are placed.
    QRect windowArea(const QScreen& screen) const;
    void stopImport();

    // The promised-file import under way: its own paths and folder, and a generation that
    // tells its polls from those of an import it replaced.
    struct PromisedImport {
        QStringList paths;
        QString folder;
        QStringList completed;
        std::vector<std::shared_ptr<Utils::PromisedFileWait>> waits;
    };

    std::unique_ptr<AXStatusItemPopup> statusItemPopup_;
    std::unique_ptr<TavrikIntroSliderWC> introSliderTutWC_;
    std::unique_ptr<TellaFriendWC> tellfriendWC_;
    std::unique_ptr<MultiResizeConvrtWC> multiResizeVC_;
    std::unique_ptr<Ui::AppDelegate> progressUi_;
    QWidget* popContView_ = nullptr;  // owned by the progress pop-over's window
    std::unique_ptr<Popover> progrPopOver_;
    PromisedImport import_;
    unsigned importGeneration_ = 0;
    QPointer<QWidget> cropRotateWC_;  // a CropImgWC; it is let go when its window closes
    unsigned editorLoadGeneration_ = 0;
    QStringList imgsOnlyPathsArr_;
    bool droppedImageFromOtherApp_ = false;
    bool libraryFolderFile_ = false;
};
