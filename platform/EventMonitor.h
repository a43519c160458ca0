#pragma once
// Watches for mouse-downs that go to other programs. A desktop program cannot see another
// program's clicks, but such a click takes the activation away from Tavrik, which it can see.

#include <QObject>
#include <functional>
#include <memory>

class EventMonitor {
public:
    using Handle = std::shared_ptr<QObject>;

    // The handler runs on the main thread each time another program takes a mouse-down.
    static Handle addGlobalMonitorForMouseDown(std::function<void()> handler);
    static void removeMonitor(Handle& monitor) { monitor.reset(); }
};
