#pragma once
// The application delegate: builds the status item with its panel, takes the drops on it, asks
// once whether Tavrik should start at login, answers clicks on its notifications, and empties
// the work folder at quit and after the machine wakes.

#include "UserNotifications.h"
#include "myDropFilesHereView.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class AXStatusItemPopup;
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
    QWidget* cropRotateWC() const { return cropRotateWC_; }
    void setCropRotateWC(QWidget* editor) { cropRotateWC_ = editor; }
    QStringList imgsOnlyPathsArr() const { return imgsOnlyPathsArr_; }
    bool droppedImageFromOtherApp() const { return droppedImageFromOtherApp_; }

private:
    std::unique_ptr<AXStatusItemPopup> statusItemPopup_;
    std::unique_ptr<TavrikIntroSliderWC> introSliderTutWC_;
    std::unique_ptr<TellaFriendWC> tellfriendWC_;
    QPointer<QWidget> cropRotateWC_;
    QStringList imgsOnlyPathsArr_;
    bool droppedImageFromOtherApp_ = false;
};
