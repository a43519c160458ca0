/*
 * Tests how the application delegate behaves at launch, on wake, at quit and on user actions. The
 * areas covered are the login question and when it is asked, reuse of the intro slides, the table
 * of notification clicks, emptying the work folder, the status item's popover, where the
 * tell-a-friend window is placed and logging of opened files. Each test builds an AppDelegate,
 * calls one entry point and then reads alerts.shown, the recorded log, workspace.reveals or the
 * file system. Tests that need launch to run without prompting first set showLoginAtLaunchBoolKey
 * and kDontShowIntroSlider in the standard defaults.
 */
#include "AXStatusItemPopup.h"
#include "AppDelegate.h"
#include "Defaults.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "RecordingHomeTest.h"
#include "ScriptedAlerts.h"
#include "TavrikIntroSliderWC.h"
#include "TellaFriendWC.h"
#include "TestHome.h"
#include "Utils.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

// Adds scripted alert answers and an autostart helper on top of RecordingHomeTest, which supplies
// the log and workspace records that these tests inspect.
class AppDelegateTest : public RecordingHomeTest {
protected:
    // The record is installed as a member initializer, so it exists before any test body runs.
    // Tests fill answers before the call that prompts and read shown afterwards.
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();

    void TearDown() override
    {
        // The shared alert presenter is cleared before the base teardown runs, so no later test
        // sees this test's scripted answers.
        AlertPresenter::setShared(nullptr);
        RecordingHomeTest::TearDown();
    }
    // Matches a whole log line exactly; a line that only contains the text does not count.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Writes the autostart desktop entry under the given home, so the delegate finds the login
    // item already on. ASSERT_TRUE inside a void helper returns only from the helper, so the
    // caller keeps running after a failed open.
    static void enableLoginItemEntry(const TestHome& where)
    {
        QDir().mkpath(where.filePath(".config/autostart"));
        QFile entry(where.filePath(".config/autostart/com.velantori.TavrikLoginHelper.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\n");
    }
};

} // namespace

TEST_F(AppDelegateTest, StartUpAsksAboutLoginBeforeTheStatusItemExistsAndShowsTheIntroLast)
{
    AppDelegate delegate;
    bool statusItemExistedDuringPrompt = true;
    // The hook samples the status item while the prompt is up. The flag starts true so that the
    // check fails if the hook never runs.
    alerts.whileShown = [&] { statusItemExistedDuringPrompt = delegate.statusItemPopup() != nullptr; };
    // Answers No, so launch carries on without trying to switch the login item on.
    alerts.answers = {AlertSecondButtonReturn};

    delegate.applicationDidFinishLaunching();

    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown.first().messageText, "Launch Tavrik at LogIn? (recommended)");
    EXPECT_EQ(alerts.shown.first().buttons, (QStringList{"YES", "No"}));
    EXPECT_FALSE(statusItemExistedDuringPrompt);
    ASSERT_NE(delegate.statusItemPopup(), nullptr);
    EXPECT_EQ(delegate.statusItemPopup()->DFHdelegate(), &delegate);
    // The comparison is of an ordered list, so the drag types must be registered in exactly this
    // order.
    EXPECT_EQ(delegate.statusItemPopup()->registeredDraggedTypes(),
              (QList<PasteboardType>{PasteboardType::FileNames, PasteboardType::URL, PasteboardType::TIFF,
                                     PasteboardType::FilePromise}));
    ASSERT_NE(delegate.introSliderTutWC(), nullptr);
    EXPECT_TRUE(delegate.introSliderTutWC()->isVisible());
}

TEST_F(AppDelegateTest, TheLoginPromptFollowsItsDecisionTable)
{
    struct Case {
        const char* what;
        bool loginItemEnabled;
        bool alreadyAsked;
        int answer;
        bool promptShown;
        bool switchOnTried;
    };
    // The question shows only when the login item is off and it has never been asked before, and
    // only YES tries to switch the item on. An answer of 0 stands for an alert closed without
    // pressing any button.
    const Case cases[] = {
        {"login item already on", true, false, 0, false, false},
        {"login item on and asked", true, true, 0, false, false},
        {"asked before", false, true, 0, false, false},
        {"first time, YES", false, false, AlertFirstButtonReturn, true, true},
        {"first time, No", false, false, AlertSecondButtonReturn, true, false},
        {"first time, closed", false, false, 0, true, false},
    };
    for (const Case& c : cases) {
        // Earlier rows write both the autostart entry and the asked flag, so each row relies on a
        // fresh home starting without either.
        TestHome caseHome;
        if (c.loginItemEnabled)
            enableLoginItemEntry(caseHome);
        if (c.alreadyAsked)
            Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
        alerts.shown.clear();
        alerts.answers = {c.answer};
        log.clear();

        AppDelegate().launchAtLogInAlertIfNeeded();

        ASSERT_EQ(alerts.shown.size(), c.promptShown ? 1 : 0) << c.what;
        if (c.promptShown) {
            const AlertSpec& question = alerts.shown.first();
            EXPECT_EQ(question.style, AlertSpec::Style::Question) << c.what;
            EXPECT_EQ(question.messageText, "Launch Tavrik at LogIn? (recommended)") << c.what;
            EXPECT_EQ(question.informativeText, "The app will appear in your panel as login or restart your "
                                                "computer. \n You can always change this in Tavrik's Preferences")
                << c.what;
            EXPECT_EQ(question.buttons, (QStringList{"YES", "No"})) << c.what;
        }
        // The test program has no helper bundle, so switching on is tried and refused.
        EXPECT_EQ(logged("SMLoginItemSetEnabled(..., true) failed"), c.switchOnTried) << c.what;
        // Every row sets the asked flag, except the rows where the login item was already on,
        // where the flag may stay unset.
        EXPECT_TRUE(Defaults::standard().boolForKey("showLoginAtLaunchBoolKey") || c.loginItemEnabled) << c.what;

        // Whatever the answer, the question never comes back.
        alerts.shown.clear();
        // A second delegate on the same home finds the flag or the login item and stays silent.
        AppDelegate().launchAtLogInAlertIfNeeded();
        EXPECT_TRUE(alerts.shown.isEmpty()) << c.what;
    }
}

TEST_F(AppDelegateTest, IntroSlidesAreSkippedWhenTheUserSaidSoAndReusedOtherwise)
{
    // Suppresses the login question so that only the slides are tested.
    Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
    {
        Defaults::standard().setBool("kDontShowIntroSlider", true);
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        NotificationCenter::defaultCenter().post("TavrikIntroSliderShow");
        // Even an explicit show notification makes no window once the user has opted out.
        EXPECT_EQ(delegate.introSliderTutWC(), nullptr);
    }
    Defaults::standard().setBool("kDontShowIntroSlider", false);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    TavrikIntroSliderWC* first = delegate.introSliderTutWC();
    ASSERT_NE(first, nullptr);
    // The window is hidden rather than closed, so it survives to be compared by pointer; the post
    // must show this same window again rather than build a new one.
    first->hide();
    NotificationCenter::defaultCenter().post("TavrikIntroSliderShow");
    EXPECT_EQ(delegate.introSliderTutWC(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(AppDelegateTest, NotificationClicksFollowTheirTable)
{
    struct Case {
        const char* what;
        UserNotification::ActivationType type;
        QVariantMap userInfo;
        QList<QStringList> reveals;
        bool tellFriend;
    };
    const QStringList paths{"/out/a.png", "/out/b.png"};
    using Type = UserNotification::ActivationType;
    // Only an action-button click does anything. A non-empty filePaths list is revealed in a
    // single call, and a Tellfriend value of exactly "Tellfriend" shows the tell-a-friend window.
    // Body clicks, empty or missing lists and other Tellfriend values do nothing.
    const Case cases[] = {
        {"Show on a saved report", Type::ActionButtonClicked, {{"filePaths", paths}}, {paths}, false},
        {"body click", Type::ContentsClicked, {{"filePaths", paths}}, {}, false},
        {"empty path list", Type::ActionButtonClicked, {{"filePaths", QStringList{}}}, {}, false},
        {"no path list", Type::ActionButtonClicked, {}, {}, false},
        {"milestone", Type::ActionButtonClicked, {{"totalImgsSaved", 50}, {"Tellfriend", "Tellfriend"}}, {}, true},
        {"milestone body click", Type::ContentsClicked, {{"Tellfriend", "Tellfriend"}}, {}, false},
        {"other Tellfriend value", Type::ActionButtonClicked, {{"Tellfriend", "yes"}}, {}, false},
    };
    for (const Case& c : cases) {
        // Reveals are cleared and a new delegate is made for each row, so a window opened in the
        // milestone row is not counted in later rows.
        workspace.reveals.clear();
        AppDelegate delegate;
        UserNotification notification;
        notification.activationType = c.type;
        notification.userInfo = c.userInfo;
        delegate.userNotificationCenter_didActivateNotification(UserNotificationCenter::defaultCenter(), notification);
        EXPECT_EQ(workspace.reveals, c.reveals) << c.what;
        EXPECT_EQ(delegate.tellfriendWC() != nullptr && delegate.tellfriendWC()->isVisible(), c.tellFriend) << c.what;
    }
}

TEST_F(AppDelegateTest, LaunchWakeAndQuitEmptyTheWorkFolderAndTheWakeSparesARunningBatchsFiles)
{
    Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
    Defaults::standard().setBool("kDontShowIntroSlider", true);
    // Returns the work folder path, creating the folder if it is absent.
    const QString folder = Utils::createTempFileOperationsFolderIfneeded();
    // Writes a nested file and a hidden batch marker, so the emptiness checks also cover
    // subfolders and dot-files; this is why every listing includes QDir::Hidden.
    auto scratch = [&] {
        QDir().mkpath(folder + "/ABCD/inner");
        QFile file(folder + "/ABCD/inner/photo.png");
        file.open(QIODevice::WriteOnly);
        QFile(folder + "/.tavrik-batch-Xy12Zq").open(QIODevice::WriteOnly);
    };

    // What a killed run left behind.
    scratch();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    scratch();
    NotificationCenter::workspaceCenter().post(WorkspaceDidWakeNotification);
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // A batch running across the sleep keeps the outputs it has staged but not yet placed.
    const QString staged = folder + "/.tavrik-batch-0123456789abcdef";
    scratch();
    // Holding the staged path makes the wake cleanup leave exactly that one entry and remove
    // everything else.
    Utils::holdWorkFile(staged);
    QFile(staged).open(QIODevice::WriteOnly);
    NotificationCenter::workspaceCenter().post(WorkspaceDidWakeNotification);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".tavrik-batch-0123456789abcdef"});

    scratch();
    delegate.applicationWillTerminate();
    // The folder is checked only after the hold is released. It must then be empty but still exist
    // as a directory, so cleanup empties the folder rather than deleting it.
    Utils::releaseWorkFile(staged);
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(AppDelegateTest, MailedImagesLastUntilTheNextLaunch)
{
    Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
    Defaults::standard().setBool("kDontShowIntroSlider", true);
    const QString mailed = Utils::mailedImagesFolder() + "/ABCD/photo.png";
    auto mail = [&] {
        QDir().mkpath(QFileInfo(mailed).path());
        QFile(mailed).open(QIODevice::WriteOnly);
    };

    mail();  // in an earlier run
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    // Launch removes mailed images left over from an earlier run.
    EXPECT_FALSE(QFile::exists(mailed));

    // The mail program may read the file only when the message is sent.
    mail();
    NotificationCenter::workspaceCenter().post(WorkspaceDidWakeNotification);
    delegate.applicationWillTerminate();
    // Neither wake nor quit touches the mailed file.
    EXPECT_TRUE(QFile::exists(mailed));
}

TEST_F(AppDelegateTest, TheStatusItemTogglesItsPopoverAndAnnouncesEachOpening)
{
    Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
    Defaults::standard().setBool("kDontShowIntroSlider", true);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    AXStatusItemPopup* item = delegate.statusItemPopup();
    int shownPosts = 0;
    QObject observer;
    // Counts AXStatusItemPopupShown posts; the registration is tied to the local observer object.
    NotificationCenter::defaultCenter().addObserver(&observer, "AXStatusItemPopupShown",
                                                    [&](const Notification&) { ++shownPosts; });

    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_NE(item->popover(), nullptr);
    EXPECT_TRUE(item->popover()->isShown());
    EXPECT_TRUE(item->isActive());
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_FALSE(item->popover()->isShown());
    EXPECT_FALSE(item->isActive());
    QTest::mouseClick(item, Qt::LeftButton);
    // Three clicks open, close and open the popover: two openings give two posts, and closing
    // posts nothing.
    EXPECT_EQ(shownPosts, 2);
    EXPECT_EQ(item->popover()->contentWidget(), item->viewController());
    // Escape in the panel closes it too, and the item shows it closed.
    QTest::keyClick(item->viewController(), Qt::Key_Escape);
    EXPECT_FALSE(item->popover()->isShown());
    EXPECT_FALSE(item->isActive());
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_TRUE(item->popover()->isShown());
}

TEST_F(AppDelegateTest, TellAFriendOpensCentredOnTheScreen)
{
    AppDelegate delegate;
    delegate.showTellaFriendWindow();
    TellaFriendWC* window = nullptr;
    // The window is found among the visible top-level widgets, because showTellaFriendWindow
    // returns nothing.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TellaFriendWC*>(widget); found && found->isVisible())
            window = found;
    ASSERT_NE(window, nullptr);
    const QPoint off = window->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    // A Manhattan tolerance of 2 pixels allows for rounding of odd-sized frames and work areas.
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
}

TEST_F(AppDelegateTest, OpeningFilesOnlyLogsTheirCount)
{
    AppDelegate delegate;
    // Three paths give the count 3 that appears in the log line checked below.
    delegate.application_openFiles({"/a.png", "/b.png", "/c.png"});
    EXPECT_TRUE(logged("OPEN FILES > 3"));
}
