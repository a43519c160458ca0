#pragma once
// User notifications on the desktop's notification service, with an action button and user info
// kept per delivered notification, so that a click comes back with its data.

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

struct UserNotification {
    enum class ActivationType { None = 0, ContentsClicked = 1, ActionButtonClicked = 2 };

    QString title;
    QString informativeText;
    bool hasActionButton = false;
    QString actionButtonTitle;
    QString soundName;  // "default" asks for the desktop's default sound; empty is silent
    QVariantMap userInfo;

    // Filled in by the centre.
    uint identifier = 0;
    ActivationType activationType = ActivationType::None;
};

class UserNotificationCenter;

class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    virtual bool userNotificationCenter_shouldPresentNotification(UserNotificationCenter& center,
                                                                  const UserNotification& notification) = 0;
    virtual void userNotificationCenter_didActivateNotification(UserNotificationCenter& center,
                                                                const UserNotification& notification) = 0;
};

class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    static UserNotificationCenter& defaultCenter();

    void setDelegate(UserNotificationCenterDelegate* delegate) { delegate_ = delegate; }
    UserNotificationCenterDelegate* delegate() const { return delegate_; }

    // Sends the notification to the desktop; returns at once, never blocks on the service.
    void deliverNotification(const UserNotification& notification);
    void removeDeliveredNotification(const UserNotification& notification);
    QList<UserNotification> deliveredNotifications() const { return delivered_.values(); }

Q_SIGNALS:
    // The service answered a delivery (tests wait on it).
    void notificationDelivered(const UserNotification& notification);

private Q_SLOTS:
    // The service's signals, for every program's notifications: ids not ours are ignored.
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    UserNotificationCenter();
    void send(const UserNotification& notification);

    UserNotificationCenterDelegate* delegate_ = nullptr;
    QHash<uint, UserNotification> delivered_;
};
