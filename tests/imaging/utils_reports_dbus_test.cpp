/*
 * Checks that user notifications cross the session bus with the expected summary, body, actions
 * and hints, that save-count milestones post only at exact totals, and that revealing a file
 * reaches the workspace. A fake notification service is registered once per suite on a separate
 * connection and answers on its own thread, so posts from worker threads travel as real bus calls.
 * The test reads what the service recorded under a mutex, and each SetUp empties that record
 * first. Deliveries on the client side are watched by a QSignalSpy on the default notification
 * centre.
 */
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "TestHome.h"
#include "UserNotifications.h"
#include "Utils.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// One recorded Notify call, keeping only the arguments the tests compare.
struct NotifyCall {
    QString appName;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// The desktop's notification service, as far as Tavrik talks to it. It answers on its own
// thread and its own connection, as a real server would.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Returns a copy taken under the lock, because Notify appends on the server thread.
    QList<NotifyCall> calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    void clear()
    {
        QMutexLocker lock(&mutex_);
        calls_.clear();
    }

public Q_SLOTS:
    // The unnamed parameters follow the standard Notify signature (replaces id, icon and expiry
    // timeout), and the tests ignore them. The returned id is the call count after appending, so
    // ids start at 1.
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        QMutexLocker lock(&mutex_);
        calls_.append({appName, summary, body, actions, hints});
        return uint(calls_.size());
    }
    void CloseNotification(uint) {}

private:
    // Declared mutable so the const calls() can still lock it.
    mutable QMutex mutex_;
    QList<NotifyCall> calls_;
};

class ReportsTest : public FreshHomeTest {
protected:
    static void SetUpTestSuite()
    {
        thread_ = new QThread;
        thread_->start();
        server_ = new FakeNotificationServer;
        // The server is moved to thread_ before it is exported, so incoming bus calls are handled
        // there while the main thread sits waiting.
        server_->moveToThread(thread_);
        // A separate connection named "fake" owns the service name, and TearDownTestSuite closes
        // it by that name.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake");
        ASSERT_TRUE(bus.registerObject("/org/freedesktop/Notifications", server_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService("org.freedesktop.Notifications"));
    }
    static void TearDownTestSuite()
    {
        // The connection is closed first so no call reaches the server after its thread stops. The
        // server is deleted only once the thread has finished.
        QDBusConnection::disconnectFromBus("fake");
        thread_->quit();
        thread_->wait();
        delete server_;
        delete thread_;
    }
    void SetUp() override { server_->clear(); }

    // Every notification the centre has delivered by the time the server has answered `count`.
    QList<UserNotification> waitForDeliveries(QSignalSpy& delivered, int count)
    {
        // Spins the event loop for up to five seconds. On timeout the check fails, but whatever
        // has arrived is still returned, which can be more than count.
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() >= count; }, 5000));
        QList<UserNotification> notifications;
        for (const QList<QVariant>& arguments : delivered)
            notifications << arguments.first().value<UserNotification>();
        return notifications;
    }

    static inline QThread* thread_ = nullptr;
    static inline FakeNotificationServer* server_ = nullptr;
};

} // namespace

// Lets value<UserNotification>() extract the spied signal argument.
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
    worker->wait();
    delete worker;

    const QList<UserNotification> notifications = waitForDeliveries(delivered, 1);
    ASSERT_EQ(notifications.size(), 1);
    EXPECT_EQ(notifications[0].userInfo.value("filePaths").toStringList(), written);

    const QList<NotifyCall> calls = server_->calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].summary, "Image saved!");
    EXPECT_EQ(calls[0].body, "to ..u/Pictures/Tavrik");
    // Actions come as key and label pairs: a default action with no label, then "show" labelled
    // with the given action title.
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
    // A post happens only when the new total equals 50, 100, 150 or 200. 49+1 and 199+1 post. 48+5
    // lands on 53 and 50+2 starts past the milestone, so neither posts; 250 is no milestone and
    // 0+0 changes nothing.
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
        // Adding the bool counts 1 or 0, which gives 4 expected posts in milestone order.
        expected += c.posts;
    }
    const QList<UserNotification> notifications = waitForDeliveries(delivered, expected);
    QTest::qWait(200);  // anything posted by mistake has arrived by now
    ASSERT_EQ(server_->calls().size(), expected);
    ASSERT_EQ(delivered.size(), expected);

    const qint64 milestones[] = {50, 100, 150, 200};
    // The posting cases appear in ascending order, so the i-th call matches the i-th milestone.
    for (int i = 0; i < expected; ++i) {
        const QString title = QStringLiteral("You've edited over %1 images with Tavrik!").arg(milestones[i]);
        EXPECT_EQ(server_->calls()[i].summary, title);
        EXPECT_EQ(server_->calls()[i].body, "Well done!");
        EXPECT_EQ(server_->calls()[i].actions.last(), "Tell a friend");
        EXPECT_EQ(notifications[i].userInfo,
                  (QVariantMap{{"totalImgsSaved", milestones[i]}, {"Tellfriend", "Tellfriend"}}));
    }
}

TEST_F(ReportsTest, RevealShowsTheOneFile)
{
    FakeWorkspace::Record& workspace = FakeWorkspace::install();
    Utils::revealInFinder("/p/a.png");
    EXPECT_EQ(workspace.reveals, (QList<QStringList>{{"/p/a.png"}}));
    // Clears the shared workspace that install() set, so later tests no longer reach the fake.
    Workspace::setShared(nullptr);
}

#include "utils_reports_dbus_test.moc"
