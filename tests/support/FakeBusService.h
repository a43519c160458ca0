#pragma once
// A stand-in desktop service on the session bus: its own connection and its own thread, so it
// answers like another program would, while the test's main thread waits for replies.

#include <QDBusConnection>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <memory>

class FakeBusService {
public:
    FakeBusService(std::unique_ptr<QObject> service, const QString& busName, const QString& objectPath)
        : service_(std::move(service)), busName_(busName), objectPath_(objectPath), connectionName_("fake " + busName)
    {
        service_->moveToThread(&thread_);
        anchor_.moveToThread(&thread_);
        thread_.start();
        // Exporting signals gives the object a child, which must be made in the object's thread.
        run([&] {
            registered_ = connection().registerObject(objectPath, service_.get(),
                                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
                          && connection().registerService(busName);
        });
    }

    ~FakeBusService()
    {
        run([this] {
            connection().unregisterService(busName_);
            connection().unregisterObject(objectPath_);
            service_.reset();
        });
        QDBusConnection::disconnectFromBus(connectionName_);
        thread_.quit();
        thread_.wait();
    }

    bool isRegistered() const { return registered_; }

    // Runs `block` on the service's thread and waits for it (signals are emitted there).
    template <typename Block>
    void run(Block block)
    {
        QMetaObject::invokeMethod(&anchor_, block, Qt::BlockingQueuedConnection);
    }

private:
    QDBusConnection connection() const
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    }

    std::unique_ptr<QObject> service_;
    QString busName_;
    QString objectPath_;
    QString connectionName_;
    QThread thread_;
    QObject anchor_;  // lives in the service's thread, so blocks can run there
    bool registered_ = false;
};
