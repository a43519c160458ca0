#include "BatchWorkerProcesses.h"
#include "BatchImages.h"
#include "TestHome.h"
#include "BatchResize.h"
#include "Log.h"
#include "BatchWorkers.h"
#include "CropAlignment.h"
#include "WorkerMessages.h"

#include <QDirIterator>
#include <QThread>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <gtest/gtest.h>

using namespace batchtest;

namespace {

// Sets TAVRIK_BATCH_WORKER for the life of the object, then puts back what the test run had.
class WorkerProgram {
public:
    explicit WorkerProgram(const QByteArray& path) : before_(qgetenv("TAVRIK_BATCH_WORKER"))
    {
        qputenv("TAVRIK_BATCH_WORKER", path);
    }
    ~WorkerProgram() { qputenv("TAVRIK_BATCH_WORKER", before_); }

private:
    QByteArray before_;
};

void expectSame(const MadeImage& made, const MadeImage& expected)
{
    EXPECT_EQ(made.skipped, expected.skipped);
    EXPECT_EQ(made.notPlanned, expected.notPlanned);
    EXPECT_EQ(made.baseName, expected.baseName);
    EXPECT_EQ(made.extension, expected.extension);
    ASSERT_EQ(made.outputs.size(), expected.outputs.size());
    for (size_t i = 0; i < made.outputs.size(); ++i)
        EXPECT_TRUE(made.outputs[i] == expected.outputs[i]) << "output " << i << " differs";
}

WorkerJob resizing(const BatchResize::Request& request)
{
    return {WorkerJob::Kind::Resize, request, {}, {}};
}

} // namespace

class BatchWorkersTest : public FreshHomeTest {
protected:
    QString file(const QString& relative) const { return home.filePath(relative); }

    // Sources of every kind a worker must treat as this process does: an EXIF-turned photo,
    // translucent, 16-bit, GIF, a name that lies about its content, a file that is not an image,
    // a missing one.
    QStringList sources()
    {
        const vips::VImage photo = photoPixels(1200, 900);
        return {writeImage(file("in/turned.jpg"), photo, 6),
                writeImage(file("in/shade.png"), photoPixels(1000, 750, 4)),
                writeImage(file("in/deep.png"), (photo.cast(VIPS_FORMAT_USHORT) * 257).cast(VIPS_FORMAT_USHORT)
                                                     .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))),
                writeImage(file("in/moving.gif"), photo),
                writeBytes(file("in/really-a-jpeg.png"), encoded(photo, ".jpg")),
                writeBytes(file("in/notes.jpg"), "not an image"),
                file("in/missing.jpg")};
    }
};

// Each source through a worker gives what this process gives, byte for byte, for resizes that
// scale, fit twice, skip and cannot make an image, and for a convert, a crop and a PDF page.
TEST_F(BatchWorkersTest, AWorkerMakesWhatThisProcessMakes)
{
    ASSERT_FALSE(qgetenv("TAVRIK_BATCH_WORKER").isEmpty()) << "run through ctest, which names the worker";
    const QStringList paths = sources();
    const WorkerJob jobs[] = {resizing({"600", "", false, false}),
                              resizing({"500", "500", true, false}),
                              resizing({"3000", "", false, true}),
                              resizing({"", "0.4", false, false}),
                              {WorkerJob::Kind::Convert, {}, {2, 35}, {}},
                              {WorkerJob::Kind::Crop, {}, {}, {600, 450, CropAlignTopRight}},
                              {WorkerJob::Kind::PdfPage, {}, {}, {}}};
    for (const WorkerJob& job : jobs) {
        BatchWorkers workers(2, job);
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString() + " for " + WorkerMessages::fromJob(job).toHex().toStdString());
            const std::optional<MadeImage> made = workers.make(path);
            ASSERT_TRUE(made.has_value()) << "the worker did not start";
            expectSame(*made, makeImage(job, path, BatchSource::read(path)));
        }
    }
}

// A worker program that is missing, or that does not answer as one, leaves the images to this
// process: the run writes every one of them.
TEST_F(BatchWorkersTest, WithoutAWorkingWorkerTheRunMakesItsImagesItself)
{
    const QStringList paths = {writeImage(file("in/a.jpg"), photoPixels(1200, 900), 6),
                               writeImage(file("in/b.png"), photoPixels(1000, 750, 4))};
    for (const QByteArray& program : {QByteArray("/nonexistent/TavrikBatchWorker"), QByteArray("/bin/true")}) {
        SCOPED_TRACE(program.toStdString());
        const WorkerProgram worker(program);
        EXPECT_FALSE(BatchWorkers(2, resizing({"600", "", false, false})).make(paths[0]).has_value());
        const QString out = file("out-" + QString::number(qHash(program)));
        QDir().mkpath(out);
        const BatchResize::Result result = BatchResize::run(paths, out, {"600", "", false, false});
        EXPECT_EQ(result.written, (QStringList{out + "/a.jpg", out + "/b.png"}));
        EXPECT_TRUE(result.failures.isEmpty());
        EXPECT_EQ(decode(out + "/a.jpg").width, 600);
    }
}

// A worker that dies on an image is replaced and the image tried once more; when that worker
// dies too, the image is reported as not written, the log says why, and the run goes on.
TEST_F(BatchWorkersTest, AnImageThatStopsItsWorkersIsReportedNotWritten)
{
    const QStringList paths = {writeImage(file("in/a.jpg"), photoPixels(1200, 900)),
                               writeImage(file("in/b.jpg"), photoPixels(1200, 900))};
    std::vector<std::string> lines;
    std::mutex linesMutex;
    setLogSink([&](const std::string& line) {
        const std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    const WorkerProgram worker(TAVRIK_DYING_BATCH_WORKER);
    const QString out = file("out");
    QDir().mkpath(out);
    const BatchResize::Result result = BatchResize::run(paths, out, {"600", "", false, false});
    setLogSink({});
    EXPECT_TRUE(result.written.isEmpty());
    ASSERT_EQ(result.failures.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(result.failures[i].path, paths[i]);
        EXPECT_EQ(result.failures[i].reason, "reading it stopped the image reader");
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("A batch worker stopped on") == 0; }),
              4) << "each image tried twice";
    EXPECT_TRUE(QDir(out).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// A worker that ended while idle (killed from outside) is replaced before the next image: no image
// is tried on it, none fails for it.
TEST_F(BatchWorkersTest, AWorkerEndedWhileIdleIsReplacedWithoutCostingAnImage)
{
    const QString photo = writeImage(file("in/a.jpg"), photoPixels(1200, 900));
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    BatchWorkers workers(1, resizing({"600", "", false, false}));
    ASSERT_TRUE(workers.make(photo).has_value());
    const std::vector<pid_t> started = batchWorkersOf();
    ASSERT_EQ(started.size(), 1u);
    ::kill(started.front(), SIGKILL);
    // Ended once it waits to be reaped and its other threads, which share its descriptors, are gone.
    const auto ended = [pid = QString::number(started.front())] {
        QFile stat("/proc/" + pid + "/stat");
        return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ")
               && QDir("/proc/" + pid + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1;
    };
    for (int waited = 0; !ended() && waited < 5000; waited += 20)
        QThread::msleep(20);
    ASSERT_TRUE(ended());
    const std::optional<MadeImage> again = workers.make(photo);
    setLogSink({});
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->notPlanned.isEmpty());
    ASSERT_EQ(again->outputs.size(), 1u);
    EXPECT_FALSE(again->outputs.front().bytes.isEmpty());
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// When no new worker can be started after one died on an image, the image is reported, not made
// in the run's own process, which it could stop too.
TEST_F(BatchWorkersTest, AnImageThatStoppedAWorkerIsNeverMadeInTheRunsProcess)
{
    const QString photo = writeImage(file("in/a.jpg"), photoPixels(1200, 900));
    const QString program = file("worker");
    ASSERT_TRUE(QFile::copy(TAVRIK_DYING_BATCH_WORKER, program));
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const WorkerProgram worker(QFile::encodeName(program));
    qputenv("REMOVE_ITSELF", "1");
    const std::optional<MadeImage> made = BatchWorkers(1, resizing({"600", "", false, false})).make(photo);
    qunsetenv("REMOVE_ITSELF");
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->notPlanned, QStringList{"reading it stopped the image reader"});
    EXPECT_TRUE(made->outputs.empty());
}

// A worker that stops answering (stopped by a signal, or stuck in a read that never returns)
// costs the one image it has, once that image's deadline has passed: it is killed and replaced,
// and the next image is made.
TEST_F(BatchWorkersTest, AWorkerThatStopsAnsweringCostsOnlyItsImage)
{
    const QString a = writeImage(file("in/a.jpg"), photoPixels(1200, 900));
    const QString b = writeImage(file("in/b.jpg"), photoPixels(1200, 900));
    std::vector<std::string> lines;
    std::mutex linesMutex;
    setLogSink([&](const std::string& line) {
        const std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    BatchWorkers workers(1, resizing({"600", "", false, false}), {std::chrono::milliseconds(1500), std::chrono::milliseconds(100)});
    ASSERT_TRUE(workers.make(a).has_value());
    const std::vector<pid_t> started = batchWorkersOf();
    ASSERT_EQ(started.size(), 1u);
    ::kill(started.front(), SIGSTOP);
    // Lets the worker go on after a while, so that a wait without end fails instead of hanging.
    std::atomic<bool> answered = false;
    std::thread watchdog([&] {
        for (int waited = 0; !answered && waited < 20000; waited += 50)
            QThread::msleep(50);
        ::kill(started.front(), SIGCONT);
    });
    const auto asked = std::chrono::steady_clock::now();
    const std::optional<MadeImage> stuck = workers.make(b);
    const auto waited = std::chrono::steady_clock::now() - asked;
    answered = true;
    watchdog.join();
    ASSERT_TRUE(stuck.has_value());
    EXPECT_EQ(stuck->notPlanned, QStringList{"it took too long to read"});
    EXPECT_TRUE(stuck->outputs.empty());
    EXPECT_LT(waited, std::chrono::seconds(10));
    const QString stopped = "/proc/" + QString::number(started.front());
    for (int waited = 0; QFileInfo::exists(stopped) && waited < 5000; waited += 20)
        QThread::msleep(20);
    EXPECT_FALSE(QFileInfo::exists(stopped)) << "the stopped worker was not ended";

    const std::optional<MadeImage> next = workers.make(a);
    setLogSink({});
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(next->notPlanned.isEmpty());
    ASSERT_EQ(next->outputs.size(), 1u);
    EXPECT_EQ(next->outputs.front(), BatchResize::resizeImage(a, BatchSource::read(a), {"600", "", false, false}).outputs.front());
    EXPECT_EQ(lines, std::vector<std::string>{"A batch worker took too long over " + b.toStdString() + " and was stopped"});
}

// A worker lives as long as the program, not as long as the thread that started it: the engine's
// threads end when idle for a while, and another thread may be using the worker then.
TEST_F(BatchWorkersTest, AWorkerOutlivesTheThreadThatStartedIt)
{
    const QString photo = writeImage(file("in/a.jpg"), photoPixels(1200, 900));
    BatchWorkers workers(1, resizing({"600", "", false, false}));
    std::thread([&] { EXPECT_TRUE(workers.make(photo).has_value()); }).join();
    const std::vector<pid_t> started = batchWorkersOf();
    ASSERT_EQ(started.size(), 1u);
    QThread::msleep(300);
    const std::optional<MadeImage> again = workers.make(photo);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->notPlanned.isEmpty());
    EXPECT_EQ(batchWorkersOf(), started) << "the worker ended with its thread";
}

// However many images are asked for at once, no more workers are started than the run asked for:
// each one costs its start-up and its memory. The images all get made.
TEST_F(BatchWorkersTest, NoMoreWorkersAreStartedThanAskedFor)
{
    const QString photo = writeImage(file("in/a.jpg"), photoPixels(1200, 900));
    BatchWorkers workers(2, resizing({"600", "", false, false}));
    std::vector<std::thread> askers;
    std::atomic<int> made = 0;
    for (int i = 0; i < 6; ++i)
        askers.emplace_back([&] {
            const std::optional<MadeImage> image = workers.make(photo);
            if (image && image->outputs.size() == 1 && !image->outputs.front().bytes.isEmpty())
                ++made;
        });
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_EQ(made, 6);
    EXPECT_EQ(batchWorkersOf().size(), 2u);
}
