/*
 * Keeps one thread pool for the process, sized to the ideal thread count, which runs each block
 * handed to startOnWorker and whose size workerCount reports.
 */
#include "BatchEngine.h"

#include <QThreadPool>

namespace BatchEngine {

namespace {

QThreadPool& pool()
{
    static QThreadPool* workers = [] {
        static QThreadPool p;
        p.setMaxThreadCount(QThread::idealThreadCount());
        return &p;
    }();
    return *workers;
}

} // namespace

std::shared_mutex& itemsAtWork()
{
    static std::shared_mutex items;
    return items;
}

int workerCount()
{
    return pool().maxThreadCount();
}

void startOnWorker(std::function<void()> block)
{
    pool().start(std::move(block));
}

} // namespace BatchEngine
