#pragma once
// Runs one piece of work per list item on worker threads, a bounded number at a time, and hands
// the results back in list order. What a batch writes (names chosen, lists reported) is decided
// in that order, so a run gives the same files whatever order the workers finish in, and memory
// stays bounded whatever the list's length: an item is started only once the item `inFlight`
// places before it has been handed back. The items in flight share the cores: each item's pixel
// pipeline gets its part of them, so the threads in all stay near the core count, and the memory a
// run leaves free goes back to the system when it ends.

#include "ImagingRuntime.h"
#include "ProcessHeap.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>
#include <vips/vips8>

namespace BatchEngine {

// Threads the engine keeps; the work of one item runs on one of them.
int workerCount();
// Starts the block on the engine's own threads (never the caller's queue, so a block running on
// a global queue can wait for its items without starving them).
void startOnWorker(std::function<void()> block);

// Held shared by every item at work in this process, and alone by an item tried again.
std::shared_mutex& itemsAtWork();

// The pixel library keeps one error buffer for the whole process: an item failing while others
// are at work could read their words as its reason, or lose its own to their clearing. So an
// item whose attempt failed is tried once more with no other item at work, its reason then its own.
template <typename Result>
Result withOwnFailure(const std::function<Result()>& attempt, const std::function<bool(const Result&)>& failed)
{
    {
        const std::shared_lock atWork(itemsAtWork());
        Result result = attempt();
        if (!failed(result))
            return result;
    }
    const std::unique_lock alone(itemsAtWork());
    vips_error_clear();
    return attempt();
}

// Calls work(i) for i in 0..count-1 on worker threads, at most inFlight at once, and
// commit(i, result) on the calling thread in increasing i. Returns once every commit has run.
template <typename Result>
void forEachInOrder(int count, int inFlight, const std::function<Result(int)>& work,
                    const std::function<void(int, Result&&)>& commit)
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::vector<std::optional<Result>> results;
    };
    auto shared = std::make_shared<Shared>();
    shared->results.resize(size_t(count));
    const int window = inFlight < 1 ? 1 : inFlight;
    const SideBySidePipelines sharedCores(std::min({window, workerCount(), count}));
    int started = 0;
    for (int next = 0; next < count; ++next) {
        for (; started < count && started < next + window; ++started)
            startOnWorker([shared, &work, i = started] {
                Result result = work(i);
                std::lock_guard lock(shared->mutex);
                shared->results[size_t(i)].emplace(std::move(result));
                shared->done.notify_all();
            });
        Result result = [&] {
            std::unique_lock lock(shared->mutex);
            shared->done.wait(lock, [&] { return shared->results[size_t(next)].has_value(); });
            Result taken = std::move(*shared->results[size_t(next)]);
            shared->results[size_t(next)].reset();
            return taken;
        }();
        commit(next, std::move(result));
    }
    returnFreeHeapToSystem();
}

} // namespace BatchEngine
