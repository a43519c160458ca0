/*
 * Backs the work queues with Qt: main-thread blocks are queued or timed on their context object's
 * event loop, and global blocks run on one of two function-local thread pools, picked by priority.
 * Draining repeats until neither pool has an active thread.
 */
#include "Dispatch.h"

#include <QMetaObject>
#include <QThreadPool>
#include <QTimer>

namespace dispatch {

namespace {

QThreadPool& pool(Priority priority)
{
    static QThreadPool normal;
    // The high pool is built once, on first use, and gets its thread priority before any block can
    // start on it.
    static QThreadPool* high = [] {
        static QThreadPool p;
        p.setThreadPriority(QThread::HighPriority);
        return &p;
    }();
    return priority == Priority::High ? *high : normal;
}

} // namespace

void mainAsync(QObject* context, std::function<void()> block)
{
    QMetaObject::invokeMethod(context, std::move(block), Qt::QueuedConnection);
}

void after(int milliseconds, QObject* context, std::function<void()> block)
{
    QTimer::singleShot(milliseconds, context, std::move(block));
}

void globalAsync(Priority priority, std::function<void()> block)
{
    pool(priority).start(std::move(block));
}

void finishGlobalWork()
{
    QThreadPool& normal = pool(Priority::Default);
    QThreadPool& high = pool(Priority::High);
    // A block on one queue may start one on the other, after that queue was found done.
    do {
        normal.waitForDone();
        high.waitForDone();
    } while (normal.activeThreadCount() > 0 || high.activeThreadCount() > 0);
}

} // namespace dispatch
