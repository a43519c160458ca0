#pragma once
// The desktop's notification service as far as Tavrik talks to it: it records what it is shown
// and closed, and can send clicks back. Host it with FakeBusService.

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };

    QList<Shown> shown() const
    {
        QMutexLocker lock(&mutex_);
        return shown_;
    }
    QList<uint> closed() const
    {
        QMutexLocker lock(&mutex_);
        return closed_;
    }

public Q_SLOTS:
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        QMutexLocker lock(&mutex_);
        shown_.append({appName, summary, body, actions, hints, timeout});
        return uint(shown_.size()) + 100;
    }
    void CloseNotification(uint id)
    {
        QMutexLocker lock(&mutex_);
        closed_.append(id);
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    mutable QMutex mutex_;
    QList<Shown> shown_;
    QList<uint> closed_;
};
