// TavrikBatchWorker: started by a batch resize, one per core. It reads the request, says it is
// ready, then makes each image whose path it is sent and sends back what it became, until its
// socket closes, with the lines it would have logged. It writes nothing to disk; it dies with the
// program that started it.

#include "BatchResize.h"
#include "ImagingRuntime.h"
#include "Log.h"
#include "ResizeWorkerMessages.h"

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int socket = 3;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Started by a program that has ended already: nobody is left to serve.
    if (argc != 2 || ::getppid() != pid_t(std::atol(argv[1])))
        return 1;
    startImagingRuntime(argv[0]);
    const std::optional<QByteArray> message = ResizeWorkerMessages::receive(socket);
    const std::optional<BatchResize::Request> request = message ? ResizeWorkerMessages::toRequest(*message) : std::nullopt;
    if (!request || !ResizeWorkerMessages::send(socket, QByteArray()))
        return 1;
    // What would be logged goes back with the image, for the run to log as its own.
    std::mutex loggedMutex;
    QStringList logged;
    setLogSink([&](const std::string& line) {
        const std::lock_guard lock(loggedMutex);
        logged << QString::fromStdString(line);
    });
    while (const std::optional<QByteArray> next = ResizeWorkerMessages::receive(socket)) {
        const std::optional<QString> path = ResizeWorkerMessages::toPath(*next);
        if (!path)
            return 1;
        ResizeWorkerMessages::Reply reply{BatchResize::resizeImage(*path, *request), {}};
        {
            const std::lock_guard lock(loggedMutex);
            reply.logged.swap(logged);
        }
        if (!ResizeWorkerMessages::send(socket, ResizeWorkerMessages::fromReply(reply)))
            return 1;
    }
    return 0;
}
