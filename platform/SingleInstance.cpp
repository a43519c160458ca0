/*
 * Lets only the first copy per session take a session-bus name and export its scriptable slots at
 * the root object path. A later copy fails to claim and sends its file list with
 * forwardToRunningInstance. The first copy receives that list in OpenFiles and re-emits it as
 * filesOpened.
 */
#include "SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString objectPath = QStringLiteral("/");

} // namespace

SingleInstance::SingleInstance(QString serviceName) : serviceName_(std::move(serviceName)) {}

bool SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus the claim reports success, so each copy runs on its own.
    if (!bus.isConnected())
        return true;
    if (!bus.registerService(serviceName_))
        return false;
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    return true;
}

bool SingleInstance::forwardToRunningInstance(const QStringList& files)
{
    // No interface named: the running copy answers "OpenFiles" on whichever interface exports it.
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName_, objectPath, QString(), "OpenFiles");
    call << files;
    // Waits up to five seconds for the reply; an error reply or a timeout gives false.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::OpenFiles(const QStringList& files)
{
    Q_EMIT filesOpened(files);
}
