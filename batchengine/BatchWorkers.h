#pragma once
// The worker processes a batch run hands its images to, one image at a time each. Within one
// process the pixel library's objects take turns on locks they share, so images made side by
// side in threads left cores idle; in processes of their own they do not. And an image whose
// reading never ends (a file that takes hours to render, a network folder whose server went away)
// or that crashes its decoder costs its worker, never the run or the program. A worker only reads
// images and makes file bytes: writing, naming and reporting stay with the run.

#include "MadeImage.h"
#include "WorkerJob.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

// How long a worker is given for an image: `base` to read its header, and `base` plus
// `perMegapixel` for every million of its pixels to make it whole. Generous: a photo takes a
// fraction of that; only a read that never returns (a stalled network folder), a drawing that
// renders for hours or a worker that stopped answering reaches it.
struct WorkerPatience {
    std::chrono::milliseconds base{60000};
    std::chrono::milliseconds perMegapixel{1000};

    // What the runs of this process give their workers: the above, unless set otherwise (tests
    // that wait for an image past its deadline shorten it).
    static WorkerPatience forRuns();
    static void setForRuns(WorkerPatience patience);
};

class BatchWorkers {
public:
    // At most `count` workers, started as images come, each given the job once.
    BatchWorkers(int count, const WorkerJob& job, WorkerPatience patience = WorkerPatience::forRuns());
    // Ends every worker and waits for it.
    ~BatchWorkers();
    BatchWorkers(const BatchWorkers&) = delete;
    BatchWorkers& operator=(const BatchWorkers&) = delete;

    // The image as a worker made it; nothing when no worker can be started, for the caller to make
    // it in this process. A worker that stops on an image (a decoder crashing on a damaged file)
    // is replaced and the image tried once more; when it stops the second worker too, or no second
    // can be started, the image is reported as one that stopped the reader (never made in this
    // process). A worker past its deadline is killed, and the image reported as one that took too
    // long, without another try. Once Tavrik has begun to quit, an image not yet handed to a
    // worker is reported as not read, and made nowhere. Called from several threads at once.
    std::optional<MadeImage> make(const QString& path);

private:
    struct Worker {
        pid_t pid = -1;
        int socket = -1;  // this side of the worker's socket
    };

    std::optional<Worker> idleOrNewWorker();
    std::optional<Worker> start();
    void stop(const Worker& worker);
    void kill(const Worker& worker);
    // A busy worker is free for the next image.
    void becameIdle(const Worker& worker);
    // A busy worker was stopped or killed: its place may go to a new one.
    void ended();

    const int count_;
    const QByteArray job_;
    const WorkerPatience patience_;
    std::mutex mutex_;
    std::vector<Worker> idle_;
    int live_ = 0;                    // started and not stopped, idle or busy
    std::condition_variable changed_; // a worker became idle or ended, or none can be started
    bool unavailable_ = false;  // a worker could not be started: the rest of the run goes without
};
