#pragma once
// Work queues: the main queue (the Qt event loop) and two global worker queues.
// Every queued or delayed block carries a context object and dies with it.

#include <QObject>
#include <functional>

namespace dispatch {

enum class Priority { High, Default };

// Runs `block` on the main thread at the next turn of the event loop, unless `context` is gone.
void mainAsync(QObject* context, std::function<void()> block);

// Runs `block` on the main thread after `milliseconds`, unless `context` is gone.
void after(int milliseconds, QObject* context, std::function<void()> block);

// Runs `block` on a worker thread of the global queue with the given priority.
void globalAsync(Priority priority, std::function<void()> block);

// Returns once every block on the global queues has run, those they started included: a quit
// lets the work under way (a batch run writing its images) end before the program does.
void finishGlobalWork();

} // namespace dispatch
