#pragma once
// The fake notification server on the session bus for as long as this object lives.

#include "FakeBusService.h"
#include "FakeNotificationServer.h"

#include <memory>

class HostedNotificationServer : public FakeBusService {
public:
    HostedNotificationServer() : HostedNotificationServer(new FakeNotificationServer) {}
    FakeNotificationServer* server() const { return server_; }

private:
    explicit HostedNotificationServer(FakeNotificationServer* server)
        : FakeBusService(std::unique_ptr<QObject>(server), "org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
          server_(server)
    {
    }

    FakeNotificationServer* server_;
};
