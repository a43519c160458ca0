/*
 * Exercises the status-item panel's controller against a fresh recording home: its switches
 * against the stored defaults and the autostart file, its greyed-out menu entries and share
 * buttons, the mail links it builds, the links it opens, the alert when no program can open a
 * link, and what it does on each showing and on quit. `PanelTest` adds a real mouse click on a
 * switch, an exact-line lookup in the recorded log and a writer for a minimal autostart entry. The
 * `home`, `log` and `workspace` members come from `RecordingHomeTest`, and links are checked
 * through the URLs that `workspace` records.
 */
#include "RecordingHomeTest.h"
#include "AXStatusItemPopup.h"
#include "AppNames.h"
#include "ControlsNames.h"
#include "Defaults.h"
#include "DesktopWorkspace.h"
#include "FakeWorkspace.h"
#include "HelperScripts.h"
#include "ITSwitch.h"
#include "Log.h"
#include "MXButton.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "ScriptedAlerts.h"
#include "PopMenuContentViewController.h"
#include "TavrikAddresses.h"
#include "TellaFriendWC.h"
#include "TestHome.h"
#include "Utils.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Relative to the home folder; the login switch is on exactly when this file exists there.
const QString autostartEntry = ".config/autostart/com.velantori.TavrikLoginHelper.desktop";

class PanelTest : public RecordingHomeTest {
protected:
    // A real press at (10, 10) inside the switch, so the switch's own click handling runs instead
    // of its state being set directly.
    static void click(ITSwitch* control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 10)); }
    // Matches whole recorded lines only, so a line that merely contains the text does not count.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // The folder is made first because a fresh home has no autostart folder. `Exec=true` names a
    // command that does nothing. A failed `ASSERT` here returns from this helper only, not from
    // the calling test.
    void writeAutostartEntry()
    {
        QDir().mkpath(home.filePath(".config/autostart"));
        QFile entry(home.filePath(autostartEntry));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=true\n");
    }
};

} // namespace

// Each switch is clicked on and then off. The `isValid` check shows that switching off stores an
// explicit false rather than removing the key.
TEST_F(PanelTest, EachSwitchStoresItsKeyBothWays)
{
    PopMenuContentViewController panel;
    const std::pair<const char*, QString> switches[] = {
        {"closeWindowAfterSaveShareSwitch", Utils::closeShareSwitchKey},
        {"enableUserNotificationsSwitch", Utils::enableUserNotifWhenDoneSwitchKey},
        {"revealInFinderSwitch", Utils::revealImgsInFinderSwitchKey},
        {"dontEnargeSwitch", Utils::dontEnlargeImagesWhenResizeSwitchKey},
        {"saveToPicturesSwitch", Utils::saveImgsToPicsKey},
    };
    for (const auto& [name, key] : switches) {
        ITSwitch* control = panel.findChild<ITSwitch*>(name);
        ASSERT_NE(control, nullptr) << name;
        click(control);
        EXPECT_TRUE(Defaults::standard().boolForKey(key)) << name;
        click(control);
        EXPECT_TRUE(Defaults::standard().value(key).isValid()) << name;
        EXPECT_FALSE(Defaults::standard().boolForKey(key)) << name;
    }
}

// Only three keys are stored as true and no autostart entry is written, so the other two switches
// and the login switch must come up off.
TEST_F(PanelTest, SwitchesShowTheStoredValuesOnLoad)
{
    for (const QString& key : {Utils::closeShareSwitchKey, Utils::revealImgsInFinderSwitchKey, Utils::saveImgsToPicsKey})
        Defaults::standard().setBool(key, true);
    PopMenuContentViewController panel;
    EXPECT_TRUE(panel.closeWindowAfterSaveShareSwitch()->isOn());
    EXPECT_TRUE(panel.revealInFinderSwitch()->isOn());
    EXPECT_TRUE(panel.findChild<ITSwitch*>("saveToPicturesSwitch")->isOn());
    EXPECT_FALSE(panel.enableUserNotificationsSwitch()->isOn());
    EXPECT_FALSE(panel.dontEnargeSwitch()->isOn());
    EXPECT_FALSE(panel.launchAtLoginSwitch()->isOn());
}

TEST_F(PanelTest, SwitchesFollowChangesMadeElsewhereWhileOpenAndOnEachShowing)
{
    PopMenuContentViewController panel;
    panel.show();
    auto* pictures = panel.findChild<ITSwitch*>("saveToPicturesSwitch");
    ASSERT_FALSE(pictures->isOn());

    // The editor's and the batch window's switch.
    Utils::setSaveImgsToPics(true);
    // Lets any queued delivery of the stored change reach the switch before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pictures->isOn());

    // A change on a worker thread reaches the switch on the panel's thread.
    QThread* worker = QThread::create([] { Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true); });
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.revealInFinderSwitch()->isOn());

    // Login at start is a file, not a setting: the panel reads it when shown.
    writeAutostartEntry();
    ASSERT_FALSE(panel.launchAtLoginSwitch()->isOn());
    NotificationCenter::defaultCenter().post(AXStatusItemPopupShownNotification);
    EXPECT_TRUE(panel.launchAtLoginSwitch()->isOn());
    EXPECT_TRUE(pictures->isOn());
}

TEST_F(PanelTest, TurningSaveToPicturesOffStillMakesTheFolder)
{
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    PopMenuContentViewController panel;
    // The folder is absent before the click, so its existence afterwards comes from switching off.
    ASSERT_FALSE(QDir(Utils::tavrikFolderInsidePictures()).exists());
    click(panel.findChild<ITSwitch*>("saveToPicturesSwitch"));
    EXPECT_FALSE(Defaults::standard().boolForKey(Utils::saveImgsToPicsKey));
    EXPECT_TRUE(QDir(Utils::tavrikFolderInsidePictures()).exists());
}

// The entry exists before the panel is built, so the switch starts on. One click must delete the
// file, and `Utils::isLogInAtLaunch` must agree.
TEST_F(PanelTest, LoginSwitchShowsAndRemovesTheAutostartEntry)
{
    writeAutostartEntry();
    PopMenuContentViewController panel;
    EXPECT_TRUE(panel.launchAtLoginSwitch()->isOn());
    click(panel.launchAtLoginSwitch());
    EXPECT_FALSE(QFile::exists(home.filePath(autostartEntry)));
    EXPECT_FALSE(Utils::isLogInAtLaunch());
}

TEST_F(PanelTest, OptionsMenuNamesItsEntriesGreysThemOutAndTheirActionsOnlyLog)
{
    AXStatusItemPopup item(new PopMenuContentViewController);
    auto* panel = static_cast<PopMenuContentViewController*>(item.viewController());
    // Links the panel back to its pop-over, which the entries' actions close before they log.
    panel->setStatusItemPopup(&item);
    auto* optionsBtn = panel->findChild<QToolButton*>("optionsBtn");

    panel->optionsButtonPressed(optionsBtn);
    EXPECT_EQ(panel->checkUpdatesMenuItem()->text(), "Check for updates");
    EXPECT_EQ(panel->rateMasMenuitem()->text(), "Send Feedback");
    EXPECT_TRUE(panel->optionsSubMenu()->isVisible());
    panel->optionsSubMenu()->close();

    const std::pair<QAction*, std::string> entries[] = {
        {panel->checkUpdatesMenuItem(), "Update checks are not available"},
        {panel->rateMasMenuitem(), "Feedback is not available"},
    };
    // Tool tips on menu actions appear only when the menu enables them, so the greyed-out reason
    // would otherwise stay hidden.
    EXPECT_TRUE(panel->optionsSubMenu()->toolTipsVisible());
    // For each entry, triggering the disabled action must neither log nor close the pop-over.
    // Calling the entry's slot directly must then log the line and close the pop-over.
    for (const auto& [action, line] : entries) {
        EXPECT_FALSE(action->isEnabled()) << line;
        EXPECT_EQ(action->toolTip(), "Not available on this desktop") << line;
        item.showPopoverAnimated(false);
        ASSERT_TRUE(item.popover()->isShown());
        action->trigger();
        EXPECT_FALSE(logged(line)) << line << ": a greyed-out entry does nothing";
        EXPECT_TRUE(item.popover()->isShown()) << line;
        // The entries' actions themselves still say aloud that there is no service.
        action == panel->checkUpdatesMenuItem() ? panel->checkUpdatesAction() : panel->showRateDialogue();
        EXPECT_TRUE(logged(line)) << line;
        EXPECT_FALSE(item.popover()->isShown()) << line << ": the pop-over closes first";
    }
}

// Only the mail buttons, in the panel and in the tell-a-friend window, are enabled. Every disabled
// button carries the reason as its tool tip, and no enabled one does.
TEST_F(PanelTest, RecommendationsThisDesktopCannotSendAreGreyedOutWithTheReason)
{
    PopMenuContentViewController panel;
    TellaFriendWC tellAFriend;
    const std::pair<QAbstractButton*, bool> buttons[] = {
        {panel.findChild<QToolButton*>("tellTwitterBtn"), false},
        {panel.findChild<QToolButton*>("tellFbBtn"), false},
        {panel.findChild<QToolButton*>("tellMailBtn"), true},
        {tellAFriend.findChild<QPushButton*>("twitterBtn"), false},
        {tellAFriend.findChild<QPushButton*>("facebookBtn"), false},
        {tellAFriend.findChild<QPushButton*>("weiboBtn"), false},
        {tellAFriend.findChild<QPushButton*>("mailBtn"), true},
    };
    for (const auto& [button, offered] : buttons) {
        ASSERT_NE(button, nullptr);
        const std::string name = button->objectName().toStdString();
        EXPECT_EQ(button->isEnabled(), offered) << name;
        EXPECT_EQ(button->toolTip() == "Not available on this desktop", !offered) << name;
    }
}

// An empty address gives `mailto:?`. The subject's `&`, `=`, `?` and `#` become `%26`, `%3D`,
// `%3F` and `%23`, so none of them can end or split the query.
TEST_F(PanelTest, MailLinksKeepTheirWholeBody)
{
    using namespace TavrikAddresses;
    const QString web = webAddress;
    const std::pair<QString, QString> links[] = {
        {tellAFriendMailLink(),
         "mailto:?Subject=Tavrik%20-%20a%20great%20app%20to%20share%20and%20edit%20images&body=Hi,%20%0A%20I've%"
         "20recently%20come%20across%20this%20app%20called%20Tavrik.%20%0A%20It%20allows%20you%20to%20share,%"
         "20resize,%20crop%20and%20change%20image%20orientation%20really%20fast%20and%20easy!%20%0A%20You%20can%"
         "20download%20it%20here%20-%20" + web + "%20%23freeDownload%20:-)%20"},
        {contactSupportMailLink(), "mailto:" + supportAddress + "?Subject=Tavrik%20Contact%20us"},
        {feedbackMailLink(), "mailto:" + supportAddress + "?Subject=Tavrik%20Feedback"},
        {mailLink("", "a&b=c?d#e"), "mailto:?Subject=a%26b%3Dc%3Fd%23e"},
    };
    for (const auto& [built, expected] : links)
        EXPECT_EQ(built, expected);

    // Both actions open their links through the fake workspace. Index 0 is the tell-a-friend mail
    // and index 1 is the support mail.
    PopMenuContentViewController panel;
    panel.tellaFriendViaMail();
    panel.contactSupport();
    ASSERT_EQ(workspace.openedUrls.size(), 2);
    const QUrl mail = workspace.openedUrls[0];
    EXPECT_EQ(QString::fromUtf8(mail.toEncoded()), links[0].second);
    // The body's `#` stays encoded as `%23`, so the URL has no fragment and the decoded query
    // still ends in "#freeDownload :-) ".
    EXPECT_FALSE(mail.hasFragment()) << "the body must not end at #freeDownload";
    EXPECT_TRUE(mail.query(QUrl::FullyDecoded).endsWith("#freeDownload :-) "));
    EXPECT_EQ(QString::fromUtf8(workspace.openedUrls[1].toEncoded()), links[1].second);
}

TEST_F(PanelTest, ALinkNoProgramCouldOpenIsSaid)
{
    // The desktop's own workspace, with an xdg-open that finds no handler (its status 3).
    Workspace::setShared(std::make_unique<DesktopWorkspace>(QDBusConnection(QString())));
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    // The script waits 0.3 s and then exits with status 3. `PATH` is narrowed to the home's `bin`
    // folder so this script is the `xdg-open` that gets found.
    ASSERT_TRUE(writeScript(home.filePath("bin/xdg-open"), "sleep 0.3\nexit 3\n"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", home.filePath("bin").toUtf8());

    PopMenuContentViewController panel;
    const std::pair<QAbstractButton*, QString> links[] = {
        {panel.findChild<QAbstractButton*>("rateBtn"), "No web browser could be opened"},
        {nullptr, "No mail program could be opened"},
    };
    // The entry with a null button has no button to click in the table, so `contactSupport` is
    // called instead.
    for (const auto& [button, said] : links) {
        SCOPED_TRACE(said.toStdString());
        alerts.shown.clear();
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            panel.contactSupport();
        // The 0.3 s sleep leaves a gap in which no alert may exist yet, which shows the click
        // returned before `xdg-open` finished.
        EXPECT_TRUE(alerts.shown.isEmpty()) << "the window is not held while xdg-open runs";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 10000));
        EXPECT_EQ(alerts.shown[0].messageText, "The link could not be opened");
        EXPECT_EQ(alerts.shown[0].style, AlertSpec::Style::Warning);
        EXPECT_EQ(alerts.shown[0].informativeText, said + ": no program on this computer is set up to handle it.");
    }
    // Restores `PATH` and removes the scripted alert presenter, so later tests see neither.
    qputenv("PATH", path);
    AlertPresenter::setShared(nullptr);
}

TEST_F(PanelTest, LinksTutorialIntroAndHelp)
{
    using namespace TavrikAddresses;
    PopMenuContentViewController panel;
    // Pointers to the panel's link actions, each paired with the only URL it must open.
    const std::pair<void (PopMenuContentViewController::*)(), QString> links[] = {
        {&PopMenuContentViewController::openLumbrastAd, lumbrastStorePage},
        {&PopMenuContentViewController::rateOnMAS, storePage},
        {&PopMenuContentViewController::openTwitterLink, twitterPage},
        {&PopMenuContentViewController::openFBPageLink, facebookPage},
        {&PopMenuContentViewController::openAboutPageLink, contactPage},
        {&PopMenuContentViewController::otherApps, makerSite},
        {&PopMenuContentViewController::openMedium, lumbrastArticle},
    };
    for (const auto& [action, page] : links) {
        workspace.openedUrls.clear();
        (panel.*action)();
        ASSERT_EQ(workspace.openedUrls.size(), 1) << page.toStdString();
        EXPECT_EQ(workspace.openedUrls[0], QUrl(page));
    }

    workspace.openedUrls.clear();
    panel.showTutorial();
    ASSERT_EQ(workspace.openedUrls.size(), 1);
    // The tutorial opens a local file from the bundle's resources, matched by the name as it is
    // spelt there.
    EXPECT_TRUE(workspace.openedUrls[0].toLocalFile().endsWith("/Contents/Resources/Tavrik_tutotial.jpg"));

    int introAsked = 0;
    QObject observer;
    // The observer counts intro requests and is removed afterwards, so the lambda holding the
    // local counter cannot run after the test.
    NotificationCenter::defaultCenter().addObserver(&observer, TavrikIntroSliderShowNotification,
                                                    [&](const Notification&) { ++introAsked; });
    panel.showIntroSlides();
    EXPECT_EQ(introAsked, 1);
    NotificationCenter::defaultCenter().removeObserver(&observer);

    QWidget* help = panel.findChild<QWidget*>("dontEnlargeHelpBtn");
    // The help actions put their text in the `whatsThis` of the widget passed to them.
    panel.showDontEnlargeHelp(help);
    EXPECT_TRUE(help->whatsThis().startsWith("If ON - Tavrik will skip images that are smaller than resize dimensions "
                                             "you've entered. \n\n Otherwise"));
    QWidget* picsHelp = panel.findChild<QWidget*>("savetoPicsHelpBtn");
    panel.savetoPicsHelpAction(picsHelp);
    EXPECT_EQ(picsHelp->whatsThis(), "If ON - Tavrik will save edited images to Pictures/Tavrik folder. If OFF - "
                                     "you'll be presented with a standard save dialogue.");
}

TEST_F(PanelTest, EachShowingScrollsThePromotionToTheTop)
{
    PopMenuContentViewController panel;
    // Large enough to show while leaving the promotion taller than its scroll area, which the next
    // assertion requires.
    panel.resize(340, 600);
    panel.show();
    QScrollBar* bar = panel.qzAdScrollV()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the promotion is taller than its area";
    bar->setValue(bar->maximum());
    NotificationCenter::defaultCenter().post(AXStatusItemPopupShownNotification);
    // Scrolled to the bottom beforehand, so a value of 0 means the shown notification moved it
    // back to the top.
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(PanelTest, CallToActionButtonsHaveTheButtonDefaults)
{
    PopMenuContentViewController panel;
    for (MXButton* button : {panel.freeDownloadBtn(), panel.tutorilaBtn()}) {
        // The call-to-action defaults: corner radius 4, left padding 13, and a highlight of black
        // at 30 % opacity.
        EXPECT_DOUBLE_EQ(button->cornerRadius(), 4.0);
        EXPECT_DOUBLE_EQ(button->padding().left, 13);
        EXPECT_EQ(button->highlightColor(), QColor::fromRgbF(0, 0, 0, 0.3f));
    }
}

TEST_F(PanelTest, QuittingWritesTheSettingsFirst)
{
    PopMenuContentViewController panel;
    Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true);
    // The test does not call `synchronize` itself, so finding the key in the settings file shows
    // that quitting wrote the settings to disk.
    panel.quitTavrik();
    QFile settings(Defaults::standardPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("revealImgsInFinderSwitch"));
}
