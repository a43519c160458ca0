#pragma once
// A session bus of the test program's own, on which no service can be started on demand. The
// desktop's bus, or any bus started with the standard service folders, starts the notification
// service installed there (or a file manager) the moment a test calls it; a test that looks at
// what Tavrik does with no service there would then talk to a real one. Made before anything
// connects to the session bus (a namespace-scope object is made before main), it stands in for
// that bus for the whole program, and ends with it.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <unistd.h>

class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        char config[] = "/tmp/tavrik-test-bus-XXXXXX.conf";
        const int fd = mkstemps(config, 5);
        if (fd < 0)
            return;
        // No service folders: nothing on this bus is started on demand.
        const std::string text = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><keep_umask/><listen>unix:tmpdir=/tmp</listen>"
                                 "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
        close(fd);
        if (written)
            start(config);
        unlink(config);
    }
    ~PrivateSessionBus()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return pid_ > 0; }

private:
    void start(const char* config)
    {
        // The daemon forks into the background once it listens and prints its address and its
        // process id; the command ends with that.
        const std::string command = std::string("dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=") + config;
        FILE* out = popen(command.c_str(), "r");
        if (!out)
            return;
        char address[512] = {};
        long pid = 0;
        const bool read = fgets(address, sizeof address, out) && std::fscanf(out, "%ld", &pid) == 1;
        pclose(out);
        std::string line(address);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!read || line.empty() || pid <= 0)
            return;
        setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str(), 1);
        pid_ = pid_t(pid);
    }

    pid_t pid_ = -1;
};
