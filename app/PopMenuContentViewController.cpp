/*
 * Builds the status item's panel and binds its controls: six switches whose actions write a
 * setting at once, fourteen buttons that open links or run app actions, and an options menu.
 * Stored settings flow back into the switches two ways: all of them whenever the pop-up is shown,
 * and one by key whenever Defaults reports a change, so a change made in another window shows here
 * too. The launch-at-login switch reads the login setting rather than a settings key, so only the
 * on-show refresh updates it. Actions that close the pop-over skip the close while
 * statusItemPopup_ is null.
 */
#include "PopMenuContentViewController.h"

#include "AXStatusItemPopup.h"
#include "AppNames.h"
#include "ControlsNames.h"
#include "Defaults.h"
#include "ITSwitch.h"
#include "NotificationCenter.h"
#include "TavrikAddresses.h"
#include "UpdateAndFeedback.h"
#include "Utils.h"
#include "Workspace.h"
#include "ui_PopMenuContentViewController.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <QWhatsThis>

using namespace TavrikAddresses;

namespace {

// Writes the switch's current state under the key, then synchronizes at once rather than leaving
// the write pending, so another window or a quit reads the new value.
void storeSwitch(const QString& key, const ITSwitch* sender)
{
    Defaults::standard().setBool(key, sender->isOn());
    Defaults::standard().synchronize();
}

} // namespace

PopMenuContentViewController::PopMenuContentViewController(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PopMenuContentViewController>())
{
    // setupUi must run first: buildOptionsMenu and awakeFromNib both reach controls through ui,
    // and awakeFromNib already writes stored values into the switches.
    ui->setupUi(this);
    buildOptionsMenu();
    awakeFromNib();

    // Each switch is paired with a pointer to the member that handles it; the loop wraps that pair
    // in a lambda because setAction takes a callable given the switch itself, which every handler
    // reads through isOn.
    const std::pair<ITSwitch*, void (PopMenuContentViewController::*)(ITSwitch*)> switches[] = {
        {ui->closeWindowAfterSaveShareSwitch, &PopMenuContentViewController::changeSSSwitchValue},
        {ui->enableUserNotificationsSwitch, &PopMenuContentViewController::enableUserNotifSwAction},
        {ui->revealInFinderSwitch, &PopMenuContentViewController::revealInFinderSwitch},
        {ui->dontEnargeSwitch, &PopMenuContentViewController::dontEnlargeSwitchAction},
        {ui->saveToPicturesSwitch, &PopMenuContentViewController::saveToPicturesSwitch},
        {ui->launchAtLoginSwitch, &PopMenuContentViewController::launchAtLogInCheckBoxAction},
    };
    for (const auto& [control, action] : switches)
        control->setAction([this, action](ITSwitch* sender) { (this->*action)(sender); });

    // Plain buttons are bound through the clicked signal with this as the receiver, so each
    // connection ends when the panel is destroyed.
    const std::pair<QAbstractButton*, void (PopMenuContentViewController::*)()> buttons[] = {
        {ui->tutorilaBtn, &PopMenuContentViewController::showTutorial},
        {ui->introBtn, &PopMenuContentViewController::showIntroSlides},
        {ui->rateBtn, &PopMenuContentViewController::rateOnMAS},
        {ui->tellTwitterBtn, &PopMenuContentViewController::tellaFriendViaTwitter},
        {ui->tellFbBtn, &PopMenuContentViewController::tellaFriendViaFb},
        {ui->tellMailBtn, &PopMenuContentViewController::tellaFriendViaMail},
        {ui->freeDownloadBtn, &PopMenuContentViewController::openLumbrastAd},
        {ui->readMoreBtn, &PopMenuContentViewController::openMedium},
        {ui->followTwitterBtn, &PopMenuContentViewController::openTwitterLink},
        {ui->followFbBtn, &PopMenuContentViewController::openFBPageLink},
        {ui->otherAppsBtn, &PopMenuContentViewController::otherApps},
        {ui->aboutBtn, &PopMenuContentViewController::openAboutPageLink},
        {ui->supportBtn, &PopMenuContentViewController::contactSupport},
        {ui->quitBtn, &PopMenuContentViewController::quitTavrik},
    };
    for (const auto& [button, action] : buttons)
        connect(button, &QAbstractButton::clicked, this, action);
    // Buttons that could only log say so up front instead.
    offerRecommendationVia(ui->tellTwitterBtn, twitterService);
    offerRecommendationVia(ui->tellFbBtn, facebookService);
    // These three hand their own button to the handler, so the menu and the help text appear at
    // the control that was pressed.
    connect(ui->optionsBtn, &QAbstractButton::clicked, this, [this] { optionsButtonPressed(ui->optionsBtn); });
    connect(ui->dontEnlargeHelpBtn, &QAbstractButton::clicked, this, [this] { showDontEnlargeHelp(ui->dontEnlargeHelpBtn); });
    connect(ui->savetoPicsHelpBtn, &QAbstractButton::clicked, this, [this] { savetoPicsHelpAction(ui->savetoPicsHelpBtn); });
}

PopMenuContentViewController::~PopMenuContentViewController()
{
    // Drops this object's observations from awakeFromNib, so neither lambda runs against a
    // destroyed panel.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void PopMenuContentViewController::awakeFromNib()
{
    showStoredValues();
    NotificationCenter::defaultCenter().addObserver(this, AXStatusItemPopupShownNotification,
                                                    [this](const Notification&) { AXStatusItemPopupShown(); });
    // The editor, the sheets and the batch window change the same settings: the switches follow
    // them, on the panel's thread whichever thread made the change.
    NotificationCenter::defaultCenter().addObserver(this, Defaults::didChangeNotification, [this](const Notification& n) {
        // A key that no stored switch uses matches nothing in showStoredValue and leaves the panel
        // as it is; the launch-at-login switch never updates from here.
        const QString key = n.userInfo.value(QStringLiteral("key")).toString();
        QMetaObject::invokeMethod(this, [this, key] { showStoredValue(key); });
    });
}

// One table of key, switch and the Utils getter that reads it. showStoredValues and
// showStoredValue both walk it, so a switch added here is refreshed both on show and on change.
// The launch-at-login switch is left out: its state comes from Utils::isLogInAtLaunch, not from a
// key.
std::vector<PopMenuContentViewController::StoredSwitch> PopMenuContentViewController::storedSwitches() const
{
    return {
        {Utils::closeShareSwitchKey, ui->closeWindowAfterSaveShareSwitch, &Utils::closeShareSwitchValue},
        {Utils::enableUserNotifWhenDoneSwitchKey, ui->enableUserNotificationsSwitch,
         &Utils::enableUserNotifWhenDoneSwitchValue},
        {Utils::revealImgsInFinderSwitchKey, ui->revealInFinderSwitch, &Utils::revealImgsInFinderSwitchValue},
        {Utils::dontEnlargeImagesWhenResizeSwitchKey, ui->dontEnargeSwitch,
         &Utils::dontEnlargeImagesWhenResizeSwitchValue},
        {Utils::saveImgsToPicsKey, ui->saveToPicturesSwitch, &Utils::saveImgsToPicsValue},
    };
}

void PopMenuContentViewController::showStoredValues()
{
    for (const StoredSwitch& stored : storedSwitches())
        stored.control->setOn_animated(stored.value(), false);
    ui->launchAtLoginSwitch->setOn_animated(Utils::isLogInAtLaunch(), false);
}

void PopMenuContentViewController::showStoredValue(const QString& key)
{
    // A plain scan over the five entries; a key listed twice would update each matching switch.
    for (const StoredSwitch& stored : storedSwitches())
        if (stored.key == key)
            stored.control->setOn_animated(stored.value(), false);
}

void PopMenuContentViewController::buildOptionsMenu()
{
    optionsSubMenu_ = std::make_unique<QMenu>();
    // Both actions start with empty text: optionsButtonPressed sets their titles each time just
    // before the menu opens.
    checkUpdatesMenuItem_ = optionsSubMenu_->addAction(QString(), this, &PopMenuContentViewController::checkUpdatesAction);
    rateMasMenuitem_ = optionsSubMenu_->addAction(QString(), this, &PopMenuContentViewController::showRateDialogue);
    // No update or feedback service runs here: both entries are shown greyed out with the reason.
    for (QAction* unavailable : {checkUpdatesMenuItem_, rateMasMenuitem_}) {
        unavailable->setEnabled(false);
        unavailable->setToolTip(notAvailableHere);
    }
    // QMenu hides action tooltips by default; without this the reason on the two disabled entries
    // would never show.
    optionsSubMenu_->setToolTipsVisible(true);
    optionsSubMenu_->addSeparator();
    optionsSubMenu_->addAction(QStringLiteral("Contact support"), this, &PopMenuContentViewController::contactSupport);
    optionsSubMenu_->addAction(QStringLiteral("About the makers"), this, &PopMenuContentViewController::openAboutPageLink);
    optionsSubMenu_->addSeparator();
    optionsSubMenu_->addAction(QStringLiteral("Quit Tavrik"), this, &PopMenuContentViewController::quitTavrik);
}

// These accessors hand out controls that the ui keeps owning.
ITSwitch* PopMenuContentViewController::revealInFinderSwitch() const { return ui->revealInFinderSwitch; }
ITSwitch* PopMenuContentViewController::enableUserNotificationsSwitch() const { return ui->enableUserNotificationsSwitch; }
ITSwitch* PopMenuContentViewController::dontEnargeSwitch() const { return ui->dontEnargeSwitch; }
ITSwitch* PopMenuContentViewController::closeWindowAfterSaveShareSwitch() const { return ui->closeWindowAfterSaveShareSwitch; }
ITSwitch* PopMenuContentViewController::launchAtLoginSwitch() const { return ui->launchAtLoginSwitch; }
QScrollArea* PopMenuContentViewController::qzAdScrollV() const { return ui->qzAdScrollV; }
MXButton* PopMenuContentViewController::freeDownloadBtn() const { return ui->freeDownloadBtn; }
MXButton* PopMenuContentViewController::tutorilaBtn() const { return ui->tutorilaBtn; }
QWidget* PopMenuContentViewController::rateBtn() const { return ui->rateBtn; }

void PopMenuContentViewController::changeSSSwitchValue(ITSwitch* sender)
{
    storeSwitch(Utils::closeShareSwitchKey, sender);
}

void PopMenuContentViewController::enableUserNotifSwAction(ITSwitch* sender)
{
    storeSwitch(Utils::enableUserNotifWhenDoneSwitchKey, sender);
}

void PopMenuContentViewController::revealInFinderSwitch(ITSwitch* sender)
{
    storeSwitch(Utils::revealImgsInFinderSwitchKey, sender);
}

void PopMenuContentViewController::dontEnlargeSwitchAction(ITSwitch* sender)
{
    storeSwitch(Utils::dontEnlargeImagesWhenResizeSwitchKey, sender);
}

void PopMenuContentViewController::saveToPicturesSwitch(ITSwitch* sender)
{
    // The Pictures folder is made before the setting is stored, so it exists by the time an ON
    // value is read elsewhere; the call also runs when the switch is turned off.
    Utils::createTavrikFolderInsidePicturesIfNeeded();
    storeSwitch(Utils::saveImgsToPicsKey, sender);
}

void PopMenuContentViewController::launchAtLogInCheckBoxAction(ITSwitch* sender)
{
    // Unlike the other switches, this one writes no key through storeSwitch: the login setting
    // goes through Utils and is read back by isLogInAtLaunch.
    Utils::setLogInAtLaunch(sender->isOn());
}

void PopMenuContentViewController::AXStatusItemPopupShown()
{
    showStoredValues();
    // Each time the pop-up shows, the switches are reread and the scroll area returns to its top.
    fixScrollView();
}

void PopMenuContentViewController::fixScrollView()
{
    ui->qzAdScrollV->verticalScrollBar()->setValue(0);
}

void PopMenuContentViewController::optionsButtonPressed(QWidget* sender)
{
    checkUpdatesMenuItem_->setText(QStringLiteral("Check for updates"));
    rateMasMenuitem_->setText(QStringLiteral("Send Feedback"));
    // The menu's top-left goes at the button's bottom-left corner, mapped to global coordinates,
    // so it opens just below the button.
    optionsSubMenu_->popup(sender->mapToGlobal(QPoint(0, sender->height())));
}

void PopMenuContentViewController::closePopover()
{
    // Without a status item popup set, this does nothing, and the menu and button actions still
    // run.
    if (statusItemPopup_)
        statusItemPopup_->hidePopover();
}

void PopMenuContentViewController::checkUpdatesAction()
{
    closePopover();
    UpdateAndFeedback::checkForUpdates();
}

void PopMenuContentViewController::showRateDialogue()
{
    closePopover();
    UpdateAndFeedback::showFeedbackDialog();
}

namespace {

void showContextHelp(QWidget* sender, const QString& text)
{
    // Kept as the widget's What's This text as well, so Qt's What's This mode shows the same help
    // later; showText puts it at the cursor now.
    sender->setWhatsThis(text);
    QWhatsThis::showText(QCursor::pos(), text, sender);
}

} // namespace

void PopMenuContentViewController::showDontEnlargeHelp(QWidget* sender)
{
    showContextHelp(sender, QStringLiteral("If ON - Tavrik will skip images that are smaller than resize dimensions "
                                           "you've entered. \n\n Otherwise, enlarging a low resolution image may lead "
                                           "to poor quality results (blur or pixalation increase)"));
}

void PopMenuContentViewController::savetoPicsHelpAction(QWidget* sender)
{
    // The dialogue is this desktop's, not the one the wording first named.
    showContextHelp(sender, QStringLiteral("If ON - Tavrik will save edited images to Pictures/Tavrik folder. If OFF - "
                                           "you'll be presented with a standard save dialogue."));
}

void PopMenuContentViewController::showTutorial()
{
    // The tutorial picture's path comes from bundleResource and is opened through the workspace as
    // a local file URL.
    Workspace::shared().openURL(QUrl::fromLocalFile(bundleResource(QStringLiteral("Tavrik_tutotial.jpg"))));
}

void PopMenuContentViewController::showIntroSlides()
{
    // The application delegate observes this notification and shows the slides unless the
    // don't-show setting is on; the pop-over is closed after the post.
    NotificationCenter::defaultCenter().post(TavrikIntroSliderShowNotification);
    closePopover();
}

void PopMenuContentViewController::tellaFriendViaTwitter()
{
    recommendVia(twitterService);
}

void PopMenuContentViewController::tellaFriendViaFb()
{
    recommendVia(facebookService);
}

void PopMenuContentViewController::tellaFriendViaMail()
{
    openLink(tellAFriendMailLink());
}

void PopMenuContentViewController::contactSupport()
{
    openLink(contactSupportMailLink());
}

void PopMenuContentViewController::openLumbrastAd() { openLink(lumbrastStorePage); }
void PopMenuContentViewController::rateOnMAS() { openLink(storePage); }
void PopMenuContentViewController::openTwitterLink() { openLink(twitterPage); }
void PopMenuContentViewController::openFBPageLink() { openLink(facebookPage); }
void PopMenuContentViewController::openAboutPageLink() { openLink(contactPage); }
void PopMenuContentViewController::otherApps() { openLink(makerSite); }
void PopMenuContentViewController::openMedium() { openLink(lumbrastArticle); }

void PopMenuContentViewController::quitTavrik()
{
    // Settings are flushed before the pop-over closes and the event loop is told to end.
    Defaults::standard().synchronize();
    closePopover();
    QCoreApplication::quit();
}

// The pop-over's window has no frame of its own: an edge keeps the panel apart from any
// window behind it.
void PopMenuContentViewController::paintEvent(QPaintEvent*)
{
    // The fill comes first so the border lies on top. A one-pixel outline covers one pixel more
    // than the rect's width and height, so the rect is shrunk by one: for a 200 by 100 panel,
    // rect() ends at 199,99, the adjusted rect ends at 198,98, and its outline covers columns 0 to
    // 199 and rows 0 to 99.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
