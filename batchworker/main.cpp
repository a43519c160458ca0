// TavrikBatchWorker: started by a batch run, one per core. It reads the job, says it is ready,
// then for each image whose path it is sent reads its header and says how many pixels it has,
// makes it as the job asks and sends back what it became, with the lines it would have logged,
// until its socket closes. It writes nothing to disk; it dies with the program that started it.

#include "ImagingRuntime.h"
#include "Log.h"
#include "WorkerJob.h"
#include "WorkerMessages.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int socket = 3;
    // Started by a program that has ended already: nobody is left to serve.
    if (argc != 2 || ::getppid() != pid_t(std::atol(argv[1])))
        return 1;
    // The program's end of the socket closes when the program ends, whichever of its threads
    // started this worker (a death signal tied to the parent would follow that thread, and the
    // thread may end while the program still uses this worker): then this worker ends too, even
    // in the middle of an image.
    std::thread([socket] {
        pollfd closed{socket, POLLRDHUP, 0};
        while (::poll(&closed, 1, -1) < 0 && errno == EINTR) {
        }
        ::_exit(1);
    }).detach();
    startImagingRuntime(argv[0]);
    const std::optional<QByteArray> message = WorkerMessages::receive(socket);
    const std::optional<WorkerJob> job = message ? WorkerMessages::toJob(*message) : std::nullopt;
    if (!job || !WorkerMessages::send(socket, QByteArray()))
        return 1;
    // What would be logged goes back with the image, for the run to log as its own.
    std::mutex loggedMutex;
    QStringList logged;
    setLogSink([&](const std::string& line) {
        const std::lock_guard lock(loggedMutex);
        logged << QString::fromStdString(line);
    });
    while (const std::optional<QByteArray> next = WorkerMessages::receive(socket)) {
        const std::optional<QString> path = WorkerMessages::toPath(*next);
        if (!path)
            return 1;
        const std::optional<BatchSource::Source> source = BatchSource::read(*path);
        const quint64 pixels = source ? quint64(source->size.width * source->size.height) : 0;
        if (!WorkerMessages::send(socket, WorkerMessages::fromPixelCount(pixels)))
            return 1;
        WorkerMessages::Reply reply{makeImage(*job, *path, source), {}};
        {
            const std::lock_guard lock(loggedMutex);
            reply.logged.swap(logged);
        }
        if (!WorkerMessages::send(socket, WorkerMessages::fromReply(reply)))
            return 1;
    }
    return 0;
}
