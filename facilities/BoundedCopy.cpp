/*
 * copyFile duplicates the destination descriptor and hands it, with the source path, to a detached
 * thread that opens the source, copies and closes both descriptors. The caller waits on a
 * condition variable. Every read and write stamps a shared progress time, and the caller returns
 * either the thread's result or a stall when no progress came within the bound.
 */
#include "BoundedCopy.h"

#include "RegularFile.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace BoundedCopy {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<long long> patienceMs{60000};

// What the copying thread and its caller share; the caller may leave before the thread ends.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    Clock::time_point lastProgress = Clock::now();
    bool reading = true;  // the call under way
    std::optional<Result> result;
};

Result copyAll(int from, int to, Shared& shared)
{
    // Each mark pushes the caller's deadline on and records whether a read (true) or a write
    // (false) comes next, so a timeout names the stalled side.
    const auto progressed = [&](bool reading) {
        const std::lock_guard lock(shared.mutex);
        shared.lastProgress = Clock::now();
        shared.reading = reading;
    };
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {Result::Ending::ReadFailed, errno};
        if (got == 0)
            return {};
        progressed(false);
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::write(to, buffer.data() + put, size_t(got - put));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return {Result::Ending::WriteFailed, wrote == 0 ? ENOSPC : errno};
            put += wrote;
            progressed(false);
        }
        progressed(true);
    }
}

void runCopy(const QByteArray& source, int to, const std::shared_ptr<Shared>& shared)
{
    Result result;
    const int from = openRegularFile(source.constData());
    if (from < 0) {
        result = {Result::Ending::NotOpened, errno};
    } else {
        result = copyAll(from, to, *shared);
        // The source is stat'ed through its open descriptor only after a full copy, so the result
        // describes the file that was copied.
        if (result.ending == Result::Ending::Copied && ::fstat(from, &result.source) != 0)
            result = {Result::Ending::ReadFailed, errno};
        ::close(from);
    }
    ::close(to);
    // The result is published under the lock and the waiter is notified. If the caller has already
    // returned, the shared_ptr keeps the state alive until this thread is done.
    const std::lock_guard lock(shared->mutex);
    shared->result = result;
    shared->changed.notify_all();
}

} // namespace

Result copyFile(const QByteArray& source, int to, std::chrono::milliseconds patience)
{
    const std::chrono::milliseconds bound = patience.count() > 0 ? patience : readPatience();
    // FD_CLOEXEC keeps a spawned program from inheriting the thread's descriptor.
    const int ownTo = ::fcntl(to, F_DUPFD_CLOEXEC, 0);
    if (ownTo < 0)
        return {Result::Ending::WriteFailed, errno};
    auto shared = std::make_shared<Shared>();
    std::thread(runCopy, source, ownTo, shared).detach();
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (shared->result)
            return *shared->result;
        // With a 60 s bound and last progress at 10 s, a wake at 70 s with no result gives
        // ReadStalled if the thread was inside read.
        if (Clock::now() >= shared->lastProgress + bound)
            return {shared->reading ? Result::Ending::ReadStalled : Result::Ending::WriteStalled, 0};
        // The deadline is reread on every turn, so progress extends it; a spurious wake-up just
        // loops.
        shared->changed.wait_until(lock, shared->lastProgress + bound);
    }
}

std::chrono::milliseconds readPatience()
{
    return std::chrono::milliseconds(patienceMs.load());
}

void setReadPatience(std::chrono::milliseconds patience)
{
    patienceMs.store(patience.count());
}

} // namespace BoundedCopy
