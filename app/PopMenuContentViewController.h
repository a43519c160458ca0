#pragma once
// The panel in the status item's pop-over: the preferences as switches (with two help bubbles),
// the options menu, the tutorial and the intro slides, recommendations by mail or sharing
// services, links to web pages, and quitting.

#include <QWidget>
#include <memory>
#include <vector>

namespace Ui {
class PopMenuContentViewController;
}
class AXStatusItemPopup;
class ITSwitch;
class MXButton;
class QAction;
class QMenu;
class QScrollArea;

class PopMenuContentViewController : public QWidget {
    Q_OBJECT
public:
    explicit PopMenuContentViewController(QWidget* parent = nullptr);
    ~PopMenuContentViewController() override;

    AXStatusItemPopup* statusItemPopup() const { return statusItemPopup_; }
    void setStatusItemPopup(AXStatusItemPopup* popup) { statusItemPopup_ = popup; }

    ITSwitch* revealInFinderSwitch() const;
    ITSwitch* enableUserNotificationsSwitch() const;
    ITSwitch* dontEnargeSwitch() const;
    ITSwitch* closeWindowAfterSaveShareSwitch() const;
    ITSwitch* launchAtLoginSwitch() const;
    QMenu* optionsSubMenu() const { return optionsSubMenu_.get(); }
    QAction* checkUpdatesMenuItem() const { return checkUpdatesMenuItem_; }
    QAction* rateMasMenuitem() const { return rateMasMenuitem_; }
    QScrollArea* qzAdScrollV() const;
    MXButton* freeDownloadBtn() const;
    MXButton* tutorilaBtn() const;
    QWidget* rateBtn() const;

    // The switches' actions: each stores the sender's state under its key.
    void changeSSSwitchValue(ITSwitch* sender);
    void enableUserNotifSwAction(ITSwitch* sender);
    void revealInFinderSwitch(ITSwitch* sender);
    void dontEnlargeSwitchAction(ITSwitch* sender);
    // Makes the Pictures output folder whatever the state, then stores the state.
    void saveToPicturesSwitch(ITSwitch* sender);
    void launchAtLogInCheckBoxAction(ITSwitch* sender);

    void AXStatusItemPopupShown();
    void fixScrollView();
    void optionsButtonPressed(QWidget* sender);
    void checkUpdatesAction();
    void showRateDialogue();
    void showDontEnlargeHelp(QWidget* sender);
    void savetoPicsHelpAction(QWidget* sender);
    void showTutorial();
    void showIntroSlides();
    void tellaFriendViaTwitter();
    void tellaFriendViaFb();
    void tellaFriendViaMail();
    void contactSupport();
    void openLumbrastAd();
    void rateOnMAS();
    void openTwitterLink();
    void openFBPageLink();
    void openAboutPageLink();
    void otherApps();
    void openMedium();
    void quitTavrik();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void awakeFromNib();
    // A switch kept under a key, and how its value is read.
    struct StoredSwitch {
        QString key;
        ITSwitch* control;
        bool (*value)();
    };
    std::vector<StoredSwitch> storedSwitches() const;
    // Every switch shows what is stored now; the second form only the switch of one key.
    void showStoredValues();
    void showStoredValue(const QString& key);
    void buildOptionsMenu();
    void closePopover();

    std::unique_ptr<Ui::PopMenuContentViewController> ui;
    std::unique_ptr<QMenu> optionsSubMenu_;
    QAction* checkUpdatesMenuItem_ = nullptr;
    QAction* rateMasMenuitem_ = nullptr;
    AXStatusItemPopup* statusItemPopup_ = nullptr;
};
