// A named pipe in a list (a read that would never return) is refused unopened: every run over it
// ends, names it, and writes the rest; nothing before the run opens it either.

#include "BatchConvert.h"
#include "BatchCrop.h"
#include "BatchFixture.h"
#include "BatchResize.h"
#include "ListImageLoader.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace batchtest;

namespace {

// Lets go of whatever waits on the pipe once `patience` has passed, by opening its writing end
// for a moment, so that a test of code that waits on it fails instead of hanging.
class PipeWatchdog {
public:
    explicit PipeWatchdog(QByteArray pipe, std::chrono::seconds patience = std::chrono::seconds(20))
        : thread_([this, pipe = std::move(pipe), patience] {
              const auto deadline = std::chrono::steady_clock::now() + patience;
              while (!done_) {
                  if (std::chrono::steady_clock::now() > deadline) {
                      // Opens only while a reader waits on the pipe.
                      const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (writer >= 0) {
                          neededTo_ = true;
                          ::close(writer);
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          })
    {
    }
    ~PipeWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    // Whether something waited on the pipe past the patience.
    bool neededTo() const { return neededTo_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> neededTo_{false};
    std::thread thread_;
};

class PipeSourcesTest : public FreshHomeTest {
protected:
    QString file(const QString& relative) const { return home.filePath(relative); }
    QString folder(const QString& relative) const
    {
        QDir().mkpath(file(relative));
        return file(relative);
    }
    QString makePipe(const QString& relative) const
    {
        const QString path = file(relative);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        return path;
    }
};

} // namespace

TEST_F(PipeSourcesTest, EachOperationNamesThePipeAndWritesTheRest)
{
    const QString before = writeImage(file("in/before.jpg"), photoPixels(1200, 900));
    const QString pipe = makePipe("in/pipe.png");
    const QString after = writeImage(file("in/after.png"), photoPixels(1000, 750, 4));
    const QStringList paths = {before, pipe, after};
    struct Case {
        const char* what;
        std::function<BatchOutcome(const QString& out)> run;
        QStringList written;
    };
    const Case cases[] = {
        {"resize", [&](const QString& out) { return BatchResize::run(paths, out, {"600", "", false, false}); },
         {"before.jpg", "after.png"}},
        {"convert", [&](const QString& out) { return BatchConvert::run(paths, out, {1, 40}); }, {"before.png", "after.png"}},
        {"crop", [&](const QString& out) { return BatchCrop::run(paths, out, {500, 400, 0}); }, {"before.jpg", "after.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = folder(QString("out-") + c.what);
        const PipeWatchdog watchdog(QFile::encodeName(pipe));
        const BatchOutcome outcome = c.run(out);
        EXPECT_FALSE(watchdog.neededTo()) << "the run waited on the pipe";
        QStringList written;
        for (const QString& path : outcome.written)
            written << QFileInfo(path).fileName();
        EXPECT_EQ(written.join(", ").toStdString(), c.written.join(", ").toStdString());
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures[0].path, pipe);
        EXPECT_EQ(outcome.failures[0].reason.toStdString(), "it is not a regular file");
    }
}

// The window's crop check measures every image and the one-by-one sheet loads them: neither
// waits on a pipe.
TEST_F(PipeSourcesTest, NothingBeforeTheRunOpensThePipe)
{
    const QString pipe = makePipe("pipe.jpg");
    const PipeWatchdog watchdog(QFile::encodeName(pipe));
    // Not measured, so not called too small: the run names it with its reason.
    EXPECT_TRUE(BatchCrop::tooSmallPaths({pipe}, {500, 400, 0}).isEmpty());
    EXPECT_EQ(ListImageLoader::prepare(pipe).image, nullptr);
    EXPECT_FALSE(watchdog.neededTo()) << "something waited on the pipe";
}
