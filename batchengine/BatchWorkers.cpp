#include "BatchWorkers.h"

#include "BatchQuit.h"
#include "Bundle.h"
#include "Log.h"
#include "WorkerMessages.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The descriptor a worker finds its socket on.
constexpr int kWorkerSocket = 3;

// This program's environment for a worker, with the pixel threads each worker gets: the cores
// shared among the workers, unless the user set a thread count.
std::vector<std::string> workerEnvironment(int workers)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    if (!std::getenv("VIPS_CONCURRENCY")) {
        const int cores = std::max(1, int(std::thread::hardware_concurrency()));
        environment.push_back("VIPS_CONCURRENCY=" + std::to_string(std::max(1, cores / std::max(1, workers))));
    }
    return environment;
}

// The program that serves as a worker: the one TAVRIK_BATCH_WORKER names, else the one beside
// the running program in its bundle.
QString workerProgram()
{
    const QByteArray named = qgetenv("TAVRIK_BATCH_WORKER");
    return named.isEmpty() ? Bundle::main().bundlePath() + QStringLiteral("/Contents/MacOS/TavrikBatchWorker")
                           : QFile::decodeName(named);
}

// Said of an image whose worker died on it twice: a decoder that crashes on the file.
const QString kStoppedTheReader = QStringLiteral("reading it stopped the image reader");

// Said of an image a run did not hand a worker because Tavrik began to quit.
const QString kQuitBeforeRead = QStringLiteral("Tavrik quit before it was read");

// An image that no worker made, and why.
MadeImage notRead(const QString& reason)
{
    MadeImage image;
    image.notPlanned << reason;
    return image;
}

void reap(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// An idle worker sends nothing: anything to read on its socket is its end.
bool hasEnded(int socket)
{
    pollfd ready{socket, POLLIN, 0};
    return ::poll(&ready, 1, 0) != 0;
}

std::mutex patienceMutex;
WorkerPatience patienceForRuns;

} // namespace

WorkerPatience WorkerPatience::forRuns()
{
    const std::lock_guard lock(patienceMutex);
    return patienceForRuns;
}

void WorkerPatience::setForRuns(WorkerPatience patience)
{
    const std::lock_guard lock(patienceMutex);
    patienceForRuns = patience;
}

BatchWorkers::BatchWorkers(int count, const WorkerJob& job, WorkerPatience patience)
    : count_(std::max(1, count)), job_(WorkerMessages::fromJob(job)), patience_(patience)
{
}

BatchWorkers::~BatchWorkers()
{
    // Every worker is told at once and they end side by side: the run waits for the slowest, not
    // for each in turn.
    for (const Worker& worker : idle_)
        ::close(worker.socket);
    for (const Worker& worker : idle_)
        reap(worker.pid);
}

std::optional<MadeImage> BatchWorkers::make(const QString& path)
{
    using Clock = std::chrono::steady_clock;
    // No new image once a quit has begun, nor another try of one that stopped its worker: the
    // quit waits only for the images in flight.
    const auto quitBefore = [](int attempt) { return notRead(attempt == 0 ? kQuitBeforeRead : kStoppedTheReader); };
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Before a worker is sought, so that none is started for an image that will not be read.
        if (BatchQuit::begun())
            return quitBefore(attempt);
        const std::optional<Worker> worker = idleOrNewWorker();
        // Asked again once a worker is free, as the wait for one may last until an image's deadline.
        if (BatchQuit::begun()) {
            if (worker)
                becameIdle(*worker);
            return quitBefore(attempt);
        }
        // An image that stopped a worker is not made in this process, which it could stop too.
        if (!worker)
            return attempt == 0 ? std::nullopt : std::optional(notRead(kStoppedTheReader));
        Clock::time_point deadline = Clock::now() + patience_.base;
        std::optional<QByteArray> reply;
        if (WorkerMessages::send(worker->socket, WorkerMessages::fromPath(path))) {
            const std::optional<QByteArray> header = WorkerMessages::receive(worker->socket, deadline);
            if (const std::optional<quint64> pixels = header ? WorkerMessages::toPixelCount(*header) : std::nullopt) {
                deadline += std::chrono::duration_cast<Clock::duration>(patience_.perMegapixel * (double(*pixels) / 1e6));
                reply = WorkerMessages::receive(worker->socket, deadline);
            }
        }
        const std::optional<WorkerMessages::Reply> made = reply ? WorkerMessages::toReply(*reply) : std::nullopt;
        if (made) {
            for (const QString& line : made->logged)
                logLine("%s", qPrintable(line));
            becameIdle(*worker);
            return made->image;
        }
        // Another try would make the run wait as long again.
        if (Clock::now() >= deadline) {
            logLine("A batch worker took too long over %s and was stopped", qPrintable(path));
            kill(*worker);
            ended();
            return notRead(QStringLiteral("it took too long to read"));
        }
        logLine("A batch worker stopped on %s", qPrintable(path));
        stop(*worker);
        ended();
    }
    return notRead(kStoppedTheReader);
}

std::optional<BatchWorkers::Worker> BatchWorkers::idleOrNewWorker()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (unavailable_)
            return std::nullopt;
        if (!idle_.empty()) {
            const Worker idle = idle_.back();
            idle_.pop_back();
            lock.unlock();
            // A worker that ended while idle (killed from outside, or out of memory) is replaced
            // without costing an image a try.
            if (!hasEnded(idle.socket))
                return idle;
            stop(idle);
            lock.lock();
            --live_;
            continue;
        }
        // No more workers than asked for, however many images are in flight: each one started
        // costs its start-up and its memory. The wait ends as a worker's image does, by its deadline.
        if (live_ < count_)
            break;
        changed_.wait(lock);
    }
    ++live_;
    lock.unlock();
    const std::optional<Worker> worker = start();
    if (!worker) {
        lock.lock();
        --live_;
        unavailable_ = true;
        changed_.notify_all();
    }
    return worker;
}

void BatchWorkers::becameIdle(const Worker& worker)
{
    const std::lock_guard lock(mutex_);
    idle_.push_back(worker);
    changed_.notify_one();
}

void BatchWorkers::ended()
{
    const std::lock_guard lock(mutex_);
    --live_;
    changed_.notify_one();
}

std::optional<BatchWorkers::Worker> BatchWorkers::start()
{
    const QByteArray program = QFile::encodeName(workerProgram());
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        logLine("Batch workers could not be started: %s", std::strerror(errno));
        return std::nullopt;
    }
    // The worker's end becomes its descriptor 3; a copy made onto itself would keep its
    // close-on-start mark, so an end that is 3 already is moved first.
    if (sockets[1] == kWorkerSocket) {
        const int moved = ::fcntl(sockets[1], F_DUPFD_CLOEXEC, kWorkerSocket + 1);
        ::close(sockets[1]);
        sockets[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], kWorkerSocket);
    const std::string parent = std::to_string(::getpid());
    char* const arguments[] = {const_cast<char*>(program.constData()), const_cast<char*>(parent.c_str()), nullptr};
    std::vector<std::string> environment = workerEnvironment(count_);
    std::vector<char*> variables;
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        sockets[1] < 0 ? errno : ::posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, variables.data());
    posix_spawn_file_actions_destroy(&actions);
    if (sockets[1] >= 0)
        ::close(sockets[1]);
    if (spawned != 0) {
        ::close(sockets[0]);
        logLine("Batch workers could not be started (%s: %s): images are made in this process", program.constData(),
                std::strerror(spawned));
        return std::nullopt;
    }
    const Worker worker{pid, sockets[0]};
    // A worker is ready once it has the job and says so: a program that is not one, or one
    // that cannot start, answers nothing.
    const std::optional<QByteArray> ready =
        WorkerMessages::send(worker.socket, job_) ? WorkerMessages::receive(worker.socket) : std::nullopt;
    if (!ready || !ready->isEmpty()) {
        logLine("Batch worker %s did not start: images are made in this process", program.constData());
        stop(worker);
        return std::nullopt;
    }
    return worker;
}

void BatchWorkers::kill(const Worker& worker)
{
    // A worker that stopped answering may never read its socket's end, or be stopped itself.
    ::kill(worker.pid, SIGKILL);
    ::close(worker.socket);
    // One caught in a read that never returns ends only once the read does: it is reaped aside,
    // so that the run goes on meanwhile.
    std::thread([pid = worker.pid] { reap(pid); }).detach();
}

void BatchWorkers::stop(const Worker& worker)
{
    // A worker ends when its socket closes; one that stopped already is only reaped.
    ::close(worker.socket);
    reap(worker.pid);
}
