#pragma once
// Named in-process notifications: post, observe, stop observing. Delivery is synchronous on
// the posting thread, in the order the observers were added.

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

struct Notification {
    QString name;
    QObject* object = nullptr;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    // The workspace's own centre (wake from sleep and the like).
    static NotificationCenter& workspaceCenter();

    // `object` filters by sender; nullptr takes every sender. The observation ends by itself
    // when `observer` is destroyed.
    void addObserver(QObject* observer, const QString& name, Handler handler, QObject* object = nullptr);
    // An empty name removes every observation of `observer`.
    void removeObserver(QObject* observer, const QString& name = {});
    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});

private:
    struct Observation {
        QPointer<QObject> observer;
        QString name;
        QPointer<QObject> object;
        bool anyObject = true;
        Handler handler;
    };
    QMutex mutex_;
    std::vector<Observation> observations_;
};
