#pragma once
// Waiting on a Tavrik started as a separate program: polls without turning this program's event
// loop, and asks the session bus whether Tavrik holds its name.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

inline bool tavrikIsOnTheBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered("com.velantori.Tavrik");
}
