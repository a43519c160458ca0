/*
 * Checks the notification and reveal helpers in Utils against an in-process fake notification
 * server, a fake workspace and a scripted alert presenter. ReportsTest starts a
 * HostedNotificationServer for each test and fails setup unless the server registered. Tests then
 * compare the notifications the centre reports as delivered, caught by a QSignalSpy on
 * notificationDelivered, with the calls the fake server recorded. The reveal tests install
 * FakeWorkspace and ScriptedAlerts and clear both shared instances at the end.
 */
#include "Defaults.h"
#include "HostedNotificationServer.h"
#include "ScriptedAlerts.h"
#include "FakeWorkspace.h"
#include "TestHome.h"
#include "UserNotifications.h"
#include "Utils.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <functional>

namespace {

class ReportsTest : public FreshHomeTest {
protected:
    void SetUp() override
    {
        service = std::make_unique<HostedNotificationServer>();
        fake = service->server();
        ASSERT_TRUE(service->isRegistered());
    }

    // Every notification the centre has delivered by the time the server has answered `count`.
    QList<UserNotification> waitForDeliveries(QSignalSpy& delivered, int count)
    {
        // Waits up to five seconds, then returns every delivery caught so far, which may be more
        // than count.
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() >= count; }, 5000));
        QList<UserNotification> notifications;
        for (const QList<QVariant>& arguments : delivered)
            notifications << arguments.first().value<UserNotification>();
        return notifications;
    }

    // Points into the server owned by service, so it is valid only while service lives.
    FakeNotificationServer* fake = nullptr;
    std::unique_ptr<HostedNotificationServer> service;
};

} // namespace

// Registering the type lets value<UserNotification>() take it back out of the spy's QVariant
// arguments.
Q_DECLARE_METATYPE(UserNotification)

TEST_F(ReportsTest, CompletionReportReachesTheServerWithShowAndTheWrittenPaths)
{
    QSignalSpy delivered(&UserNotificationCenter::defaultCenter(), &UserNotificationCenter::notificationDelivered);
    const QStringList written{"/home/u/Pictures/Tavrik/a.png"};
    // Reports are posted from worker threads too.
    QThread* worker = QThread::create([&] {
        Utils::postSimpleNotificationWithTitle_body_actionTitle_userInfo("Image saved!", "to ..u/Pictures/Tavrik",
                                                                         "Show", {{"filePaths", written}});
    });
    worker->start();
    // The thread is joined and deleted before deliveries are checked, so the post has already been
    // made.
    worker->wait();
    delete worker;

    const QList<UserNotification> notifications = waitForDeliveries(delivered, 1);
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0].userInfo.value("filePaths").toStringList(), written);

    const QList<FakeNotificationServer::Shown> calls = fake->shown();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].summary, "Image saved!");
    EXPECT_EQ(calls[0].body, "to ..u/Pictures/Tavrik");
    // Actions come as key and label pairs: the default action with an empty label, then "show"
    // labelled "Show".
    EXPECT_EQ(calls[0].actions, (QStringList{"default", "", "show", "Show"}));
    EXPECT_TRUE(calls[0].hints.contains("sound-name")) << "the default sound plays";
}

TEST_F(ReportsTest, MilestonesAtExactlyFiftyHundredHundredFiftyAndTwoHundred)
{
    struct Case {
        qint64 before;
        qint64 saved;
        bool posts;
    };
    // A post happens only when the total lands exactly on a milestone. 49+1 gives 50 and posts,
    // 50+2 gives 52 and does not, 48+5 gives 53 and skips over 50, and 249+1 gives 250, which is
    // not a milestone.
    const Case cases[] = {
        {49, 1, true}, {50, 2, false}, {48, 5, false}, {99, 1, true}, {149, 1, true},
        {199, 1, true}, {249, 1, false}, {0, 0, false},
    };
    QSignalSpy delivered(&UserNotificationCenter::defaultCenter(), &UserNotificationCenter::notificationDelivered);
    int expected = 0;
    for (const Case& c : cases) {
        Defaults::standard().setValue("totalImgsSaved", c.before);
        Utils::totalImgsSavedPlus(c.saved);
        Utils::triggerTotalImgsEditedNotificationIfNeeded();
        // Each posting case adds one, so four notifications are expected.
        expected += c.posts;
    }
    const QList<UserNotification> notifications = waitForDeliveries(delivered, expected);
    QTest::qWait(200);  // anything posted by mistake has arrived by now
    ASSERT_EQ(fake->shown().size(), expected);
    ASSERT_EQ(delivered.size(), expected);

    // Each post is its own asynchronous call, so they may land in any order; which ones came is
    // what counts.
    QStringList titles;
    for (const auto& shown : fake->shown()) {
        titles << shown.summary;
        EXPECT_EQ(shown.body, "Well done!");
        EXPECT_EQ(shown.actions.last(), "Tell a friend");
    }
    QList<qint64> counts;
    for (const UserNotification& notification : notifications) {
        counts << notification.userInfo.value("totalImgsSaved").toLongLong();
        EXPECT_EQ(notification.userInfo.value("Tellfriend"), "Tellfriend");
    }
    titles.sort();
    std::sort(counts.begin(), counts.end());
    const qint64 milestones[] = {50, 100, 150, 200};
    QStringList expectedTitles;
    // The expected titles are the first `expected` milestones, sorted in the same way as the
    // received ones.
    for (int i = 0; i < expected; ++i)
        expectedTitles << QStringLiteral("You've edited over %1 images with Tavrik!").arg(milestones[i]);
    expectedTitles.sort();
    EXPECT_EQ(titles, expectedTitles);
    // Each notification carries the total that triggered it, so the sorted totals equal the
    // milestones.
    EXPECT_EQ(counts, QList<qint64>(std::begin(milestones), std::begin(milestones) + expected));
}

TEST_F(ReportsTest, RevealShowsTheOneFile)
{
    FakeWorkspace::Record& workspace = FakeWorkspace::install();
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    Utils::revealInFinder("/p/a.png");
    EXPECT_EQ(workspace.reveals, (QList<QStringList>{{"/p/a.png"}}));
    // A short wait gives any queued alert time to appear before the check that none was shown.
    QTest::qWait(50);
    EXPECT_TRUE(alerts.shown.isEmpty());
    Workspace::setShared(nullptr);
    AlertPresenter::setShared(nullptr);
}

// Without a file manager, what was to be shown is said to be where it is, and why it is not shown.
TEST_F(ReportsTest, WithoutAFileManagerTheAlertSaysWhereTheFilesAre)
{
    const struct {
        const char* what;
        std::function<void()> ask;
        QString title;
    } cases[] = {
        {"a saved file", [] { Utils::revealInFinder("/p/q/a.png"); }, "a.png is in /p/q"},
        {"a run's files", [] { Utils::revealMultiFilesInFinder({"/p/q/a.png", "/p/q/b.png", "/p/q/r/c.png"}); },
         "The 3 files are in /p/q"},
        {"the Pictures folder", [] { Utils::openTavrikPicturesFolder(); },
         "The Tavrik folder is " + Utils::tavrikFolderInsidePictures()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting this reason makes the fake workspace fail, and the alert repeats the reason.
        FakeWorkspace::install().noFileManager = "no program on this computer is set up to handle it";
        // A fresh alert record for each case means each alert is counted alone.
        ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
        c.ask();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 5000));
        QTest::qWait(50);
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown[0].messageText, c.title);
        EXPECT_EQ(alerts.shown[0].informativeText,
                  "No file manager could be opened: no program on this computer is set up to handle it.");
    }
    Workspace::setShared(nullptr);
    AlertPresenter::setShared(nullptr);
}

