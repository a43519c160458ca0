/*
 * Both centres are process-wide lists of observations, guarded by a mutex and matched by name and
 * sender. post collects the matching handlers under the lock, in the order they were added, and
 * drops observations whose observer has been destroyed. It calls the handlers only after
 * unlocking.
 */
#include "NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter& NotificationCenter::workspaceCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Handler handler, QObject* object)
{
    QMutexLocker lock(&mutex_);
    // anyObject is fixed here, so an observation whose sender is later destroyed does not turn
    // into one that takes every sender.
    observations_.push_back({observer, name, object, object == nullptr, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name)
{
    QMutexLocker lock(&mutex_);
    std::erase_if(observations_, [&](const Observation& o) {
        // Every matching observation is removed, duplicates included.
        return o.observer == observer && (name.isEmpty() || o.name == name);
    });
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo)
{
    std::vector<Handler> handlers;
    {
        QMutexLocker lock(&mutex_);
        // Observations of destroyed observers are cleared only here, when something is posted.
        std::erase_if(observations_, [](const Observation& o) { return o.observer.isNull(); });
        for (const Observation& o : observations_)
            if (o.name == name && (o.anyObject || o.object == object))
                handlers.push_back(o.handler);
    }
    // Handlers run unlocked: they may post or change observations themselves.
    const Notification notification{name, object, userInfo};
    // The handlers are copies, so one removed by an earlier handler during this post still
    // receives this notification.
    for (const Handler& handler : handlers)
        handler(notification);
}
