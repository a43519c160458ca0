/*
 * Reports clicks in other programs as the application turning inactive; the returned object is the
 * connection's context, so releasing the last handle disconnects the handler.
 */
#include "EventMonitor.h"

#include <QGuiApplication>

EventMonitor::Handle EventMonitor::addGlobalMonitorForMouseDown(std::function<void()> handler)
{
    auto monitor = std::make_shared<QObject>();
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, monitor.get(),
                     [handler = std::move(handler)](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationInactive)
                             handler();
                     });
    return monitor;
}
