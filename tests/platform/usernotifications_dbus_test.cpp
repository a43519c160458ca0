/*
 * Tests how the default user notification center talks to a fake desktop notification service on a
 * private session bus. Each fixture test starts a HostedNotificationServer, requires it to be
 * registered and installs a RecordingDelegate on the center. Teardown detaches the delegate,
 * removes every delivered notification and then drops the server, so the next test starts with an
 * empty list. The helper deliver waits for the center's notificationDelivered signal and returns
 * what it carried, and click sends ActionInvoked through the server as the desktop would. The last
 * test runs without a server and expects one log line and nothing delivered.
 */
#include "HostedNotificationServer.h"
#include "Log.h"
#include "PrivateSessionBus.h"
#include "UserNotifications.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// On a developer's desktop the bus could start the notification service installed there, which
// the test without a server must not meet, and the one running there holds the service's name.
const PrivateSessionBus privateBus;

// Answers clicks the way the application does: looks, then takes the notification off the list.
class RecordingDelegate : public UserNotificationCenterDelegate {
public:
    // Every notification handed to didActivate, in arrival order; the click test clears it before
    // each case.
    QList<UserNotification> activated;

    bool userNotificationCenter_shouldPresentNotification(UserNotificationCenter&, const UserNotification&) override
    {
        return true;
    }
    void userNotificationCenter_didActivateNotification(UserNotificationCenter& center,
                                                        const UserNotification& notification) override
    {
        // Recorded before removal, so the test sees the activation even though removal then makes
        // the center close the notification on the service.
        activated.append(notification);
        center.removeDeliveredNotification(notification);
    }
};

// Button and sound are set so Notify gets the "show" action and a sound hint; the path with a
// space checks that userInfo comes back unchanged.
UserNotification savedNotification()
{
    UserNotification n;
    n.title = "Image saved!";
    n.informativeText = "to ..Pictures/Tavrik/a.png";
    n.hasActionButton = true;
    n.actionButtonTitle = "Show";
    n.soundName = "default";
    n.userInfo = {{"filePaths", QStringList{"/tmp/a.png", "/tmp/b c.png"}}, {"Tellfriend", "Tellfriend"}};
    return n;
}

class UserNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = std::make_unique<HostedNotificationServer>();
        fake = service->server();
        ASSERT_TRUE(service->isRegistered());
        center().setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The center is a process-wide singleton, so anything left delivered here would still be
        // listed in the next test.
        center().setDelegate(nullptr);
        for (const UserNotification& n : center().deliveredNotifications())
            center().removeDeliveredNotification(n);
        service.reset();
    }

    static UserNotificationCenter& center() { return UserNotificationCenter::defaultCenter(); }

    UserNotification deliver(const UserNotification& n)
    {
        // The spy exists before deliverNotification, so an emission made during the call is still
        // caught.
        QSignalSpy delivered(&center(), &UserNotificationCenter::notificationDelivered);
        center().deliverNotification(n);
        EXPECT_TRUE(delivered.wait(5000));
        // On timeout a default notification is returned instead of indexing an empty spy;
        // first().first() is the first emission's only argument.
        return delivered.isEmpty() ? UserNotification{} : delivered.first().first().value<UserNotification>();
    }

    void click(uint id, const QString& key)
    {
        // The click reaches the center only over the bus, like one from another program.
        service->run([this, id, key] { Q_EMIT fake->ActionInvoked(id, key); });
    }

    FakeNotificationServer* fake = nullptr;
    std::unique_ptr<HostedNotificationServer> service;
    RecordingDelegate delegate;
};

} // namespace

TEST_F(UserNotificationsTest, NotifySendsTheContentActionsAndSoundHint)
{
    const UserNotification delivered = deliver(savedNotification());
    ASSERT_EQ(fake->shown().size(), 1);
    const FakeNotificationServer::Shown shown = fake->shown().first();
    EXPECT_EQ(shown.appName, "Tavrik");
    EXPECT_EQ(shown.summary, "Image saved!");
    EXPECT_EQ(shown.body, "to ..Pictures/Tavrik/a.png");
    // Actions come in key and label pairs: the body's "default" key has an empty label, and the
    // button's title becomes the label of "show".
    EXPECT_EQ(shown.actions, (QStringList{"default", "", "show", "Show"}));
    EXPECT_EQ(shown.hints.value("sound-name").toString(), "message-new-instant");
    EXPECT_EQ(shown.timeout, -1);
    // The fake's Notify returns its shown count plus 100, so the first notification gets 1 + 100 =
    // 101.
    EXPECT_EQ(delivered.identifier, 101u);
    EXPECT_EQ(center().deliveredNotifications().size(), 1);
}

TEST_F(UserNotificationsTest, WithoutButtonOrSoundOnlyTheBodyIsClickable)
{
    UserNotification plain;
    plain.title = "Saved as PDF!";
    deliver(plain);
    ASSERT_EQ(fake->shown().size(), 1);
    // With no button, only the "default" pair is sent, and with no sound name no hint is added.
    EXPECT_EQ(fake->shown().first().actions, (QStringList{"default", ""}));
    EXPECT_TRUE(fake->shown().first().hints.isEmpty());
}

TEST_F(UserNotificationsTest, ClicksComeBackWithTheirKindAndUserInfo)
{
    const struct {
        QString key;
        UserNotification::ActivationType type;
    } clicks[] = {
        {"show", UserNotification::ActivationType::ActionButtonClicked},
        {"default", UserNotification::ActivationType::ContentsClicked},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.key.toStdString());
        delegate.activated.clear();
        const UserNotification delivered = deliver(savedNotification());
        // Another program's notification on the same service is not ours to answer.
        click(delivered.identifier + 1000, c.key);
        click(delivered.identifier, c.key);
        // The foreign click was sent first, so if it were answered it would appear in the list and
        // the size check below would fail.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.activated.isEmpty(); }, 5000));
        ASSERT_EQ(delegate.activated.size(), 1);
        const UserNotification& activated = delegate.activated.first();
        EXPECT_EQ(activated.activationType, c.type);
        EXPECT_EQ(activated.identifier, delivered.identifier);
        EXPECT_EQ(activated.userInfo, savedNotification().userInfo);
        // The delegate removed it: the service is told to close it, and it is no longer listed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return fake->closed().contains(delivered.identifier); }, 5000));
        EXPECT_TRUE(center().deliveredNotifications().isEmpty());
    }
}

TEST_F(UserNotificationsTest, ANotificationClosedByTheDesktopIsForgotten)
{
    const UserNotification delivered = deliver(savedNotification());
    service->run([this, id = delivered.identifier] { Q_EMIT fake->NotificationClosed(id, 2); });
    EXPECT_TRUE(QTest::qWaitFor([] { return center().deliveredNotifications().isEmpty(); }, 5000));

    click(delivered.identifier, "show");
    // Nothing arrives to wait for when the click is ignored, so a fixed pause gives it the chance
    // to arrive.
    QTest::qWait(200);
    EXPECT_TRUE(delegate.activated.isEmpty());
}

TEST(UserNotificationsWithoutServer, DeliveryLogsAndCarriesOn)
{
    ASSERT_TRUE(privateBus.isRunning());
    QStringList lines;
    // The sink captures lines by reference, so it is reset below before lines leaves scope.
    setLogSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    QSignalSpy delivered(&UserNotificationCenter::defaultCenter(), &UserNotificationCenter::notificationDelivered);
    UserNotificationCenter::defaultCenter().deliverNotification(savedNotification());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lines.isEmpty(); }, 5000));
    setLogSink({});
    EXPECT_EQ(lines.size(), 1);
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_TRUE(UserNotificationCenter::defaultCenter().deliveredNotifications().isEmpty());
}

