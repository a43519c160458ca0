/*
 * Shows desktop notifications through the freedesktop Notifications service on the session bus.
 * deliverNotification moves to the main thread, and send calls Notify asynchronously; the id in
 * the reply keys a stored copy in delivered_. The service's ActionInvoked signal looks that copy
 * up, marks how it was activated and hands it to the delegate. NotificationClosed and
 * removeDeliveredNotification forget the copy, and only ids still kept reach the delegate.
 */
#include "UserNotifications.h"

#include "Dispatch.h"
#include "Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

// "default" is the specification's key for a click on the notification body; "show" is the key of
// the optional button.
const QString contentsKey = QStringLiteral("default");
const QString actionButtonKey = QStringLiteral("show");

QVariantMap hintsFor(const UserNotification& notification)
{
    if (notification.soundName.isEmpty())
        return {};
    // "default" maps to a name from the freedesktop sound theme; any other name is passed through
    // unchanged.
    const QString sound = notification.soundName == "default" ? QStringLiteral("message-new-instant")
                                                               : notification.soundName;
    return {{"sound-name", sound}};
}

} // namespace

UserNotificationCenter& UserNotificationCenter::defaultCenter()
{
    // Lives as long as the process: the bus may still deliver signals while statics are torn down.
    static auto* center = new UserNotificationCenter;
    return *center;
}

UserNotificationCenter::UserNotificationCenter()
{
    // Replies and clicks are handled on the main thread, whichever thread asked first.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
    QDBusConnection bus = QDBusConnection::sessionBus();
    // These string-based connections match slots by signature, so the slots' parameter types must
    // stay as declared.
    bus.connect(service, objectPath, interfaceName, "ActionInvoked", this, SLOT(actionInvoked(uint, QString)));
    bus.connect(service, objectPath, interfaceName, "NotificationClosed", this,
                SLOT(notificationClosed(uint, uint)));
}

void UserNotificationCenter::deliverNotification(const UserNotification& notification)
{
    // Reports come from worker threads too; the reply needs the main thread's event loop.
    dispatch::mainAsync(this, [this, notification] { send(notification); });
}

void UserNotificationCenter::send(const UserNotification& notification)
{
    // Actions go as key and label pairs; the contents action takes an empty label.
    QStringList actions{contentsKey, QString()};
    if (notification.hasActionButton)
        actions << actionButtonKey << notification.actionButtonTitle;

    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interfaceName, "Notify");
    // The arguments in order: app name, replaces-id 0 for a new notification, icon, summary, body,
    // actions, hints, and expire timeout -1 for the server's default.
    call << QCoreApplication::applicationName() << uint(0) << QString() << notification.title << notification.informativeText
         << actions << hintsFor(notification) << int(-1);

    // The watcher is parented to the centre and deletes itself once the reply is handled.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notification](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // The reply carries the id the server assigned.
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            logLine("notification not shown: %s", qPrintable(reply.error().message()));
            return;
        }
        UserNotification delivered = notification;
        delivered.identifier = reply.value();
        // The stored copy has the assigned id; the caller's own value still has identifier 0.
        delivered_.insert(delivered.identifier, delivered);
        Q_EMIT notificationDelivered(delivered);
    });
}

void UserNotificationCenter::removeDeliveredNotification(const UserNotification& notification)
{
    // Only a notification still kept is closed; an unknown or already-closed id sends nothing.
    if (!delivered_.remove(notification.identifier))
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interfaceName, "CloseNotification");
    call << notification.identifier;
    // The reply is not awaited, and the server's later NotificationClosed finds nothing left to
    // remove.
    QDBusConnection::sessionBus().asyncCall(call);
}

void UserNotificationCenter::actionInvoked(uint id, const QString& actionKey)
{
    const auto kept = delivered_.constFind(id);
    // Clicks on other programs' notifications, or arriving while no delegate is set, end here.
    if (kept == delivered_.constEnd() || !delegate_)
        return;
    UserNotification activated = *kept;
    // An unknown action key reaches no delegate.
    if (actionKey == actionButtonKey)
        activated.activationType = UserNotification::ActivationType::ActionButtonClicked;
    else if (actionKey == contentsKey)
        activated.activationType = UserNotification::ActivationType::ContentsClicked;
    else
        return;
    delegate_->userNotificationCenter_didActivateNotification(*this, activated);
}

void UserNotificationCenter::notificationClosed(uint id, uint)
{
    // The close reason is ignored; every kind of closing forgets the entry.
    delivered_.remove(id);
}
