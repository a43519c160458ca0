// Convert, crop, the PDF per image and the merge read every image in a batch worker: an image that
// renders for minutes is named as one that took too long once its deadline has passed, a worker
// killed in the middle of an image costs that image alone, and the photo beside it is written
// either way.

#include "BatchWorkerProcesses.h"
#include "BatchConvert.h"
#include "BatchCrop.h"
#include "BatchImages.h"
#include "BatchQuit.h"
#include "BatchWorkers.h"
#include "CropAlignment.h"
#include "TestHome.h"

#include <QThread>
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

using namespace batchtest;

namespace {

// A drawing of a few hundred bytes that the pixel library takes minutes to render at full size.
const QByteArray kSlowDrawing = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="3000" height="3000">)svg"
                                R"svg(<filter id="t"><feTurbulence baseFrequency="0.01" numOctaves="8"/></filter>)svg"
                                R"svg(<rect width="100%" height="100%" filter="url(#t)"/></svg>)svg";

struct Operation {
    const char* name;
    std::function<BatchOutcome(const QStringList& paths, const QString& folder)> run;
};

// Each operation with outputs the photo fits: its full width, 850 rows of it, the drawing's as well.
const Operation kOperations[] = {
    {"convert", [](const QStringList& paths, const QString& folder) { return BatchConvert::run(paths, folder, {1, 50}); }},
    {"crop",
     [](const QStringList& paths, const QString& folder) { return BatchCrop::run(paths, folder, {0, 850, CropAlignCenter}); }},
    {"pdf per image",
     [](const QStringList& paths, const QString& folder) { return BatchConvert::run(paths, folder, {BatchConvert::pdfTag, 0}); }},
    {"merge",
     [](const QStringList& paths, const QString& folder) {
         const MergedPdf merged = BatchConvert::merge(paths, folder + "/all.pdf");
         BatchOutcome outcome;
         if (merged.written)
             outcome.written << merged.path;
         outcome.failures = merged.failures;
         return outcome;
     }},
};

// Sets the patience of this process's runs for the life of the object.
class Patience {
public:
    explicit Patience(WorkerPatience patience) : before_(WorkerPatience::forRuns()) { WorkerPatience::setForRuns(patience); }
    ~Patience() { WorkerPatience::setForRuns(before_); }

private:
    WorkerPatience before_;
};

// "file name: reason" of each image not written, in list order.
QStringList notWritten(const BatchOutcome& outcome)
{
    QStringList lines;
    for (const BatchFailure& failure : outcome.failures)
        lines << QFileInfo(failure.path).fileName() + ": " + failure.reason;
    return lines;
}

} // namespace

class BatchDeadlinesTest : public FreshHomeTest {
protected:
    QString file(const QString& relative) const { return home.filePath(relative); }

    QStringList drawingAndPhoto()
    {
        return {writeBytes(file("in/drawing.svg"), kSlowDrawing), writeImage(file("in/photo.jpg"), photoPixels(1200, 900))};
    }

    // The run wrote one file for the photo (the merge: a PDF of its one page), and nothing else.
    void expectOnlyThePhotoWritten(const Operation& operation, const BatchOutcome& outcome, const QString& folder)
    {
        ASSERT_EQ(outcome.written.size(), 1);
        const Decoded written = decode(outcome.written.front());
        if (std::string(operation.name) == "crop")
            EXPECT_EQ(std::pair(written.width, written.height), std::pair(1200, 850));
        else if (std::string(operation.name) == "convert")
            EXPECT_EQ(std::pair(written.width, written.height), std::pair(1200, 900));
        else
            EXPECT_EQ(written.loader, "pdfload");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 1)
            << "nothing half-written is left";
    }
};

TEST_F(BatchDeadlinesTest, AnImagePastItsDeadlineIsNamedAndThePhotoBesideItWritten)
{
    const QStringList paths = drawingAndPhoto();
    const Patience patience({std::chrono::milliseconds(3000), std::chrono::milliseconds(50)});
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        const QString folder = file(QString("out/") + operation.name);
        QDir().mkpath(folder);
        const BatchOutcome outcome = operation.run(paths, folder);
        EXPECT_EQ(notWritten(outcome), QStringList{"drawing.svg: it took too long to read"});
        expectOnlyThePhotoWritten(operation, outcome, folder);
    }
}

// A worker killed on the drawing (as by the pixel library aborting in it) is replaced and the
// drawing tried once more; killed again, the drawing is named, and the photo is still written.
TEST_F(BatchDeadlinesTest, AWorkerKilledInTheMiddleOfAnImageCostsThatImageAlone)
{
    const QStringList paths = drawingAndPhoto();
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        const QString folder = file(QString("out/") + operation.name);
        QDir().mkpath(folder);
        // Kills every worker that has spent more processor time than the photo could: the one
        // rendering the drawing.
        std::atomic<bool> ended = false;
        std::thread killer([&] {
            for (int waited = 0; !ended && waited < 120000; waited += 50) {
                for (const pid_t worker : batchWorkersOf())
                    if (processorSeconds(worker) > 1.5)
                        ::kill(worker, SIGKILL);
                QThread::msleep(50);
            }
        });
        const BatchOutcome outcome = operation.run(paths, folder);
        ended = true;
        killer.join();
        EXPECT_EQ(notWritten(outcome), QStringList{"drawing.svg: reading it stopped the image reader"});
        expectOnlyThePhotoWritten(operation, outcome, folder);
    }
}

// Once Tavrik has begun to quit, every operation hands its workers no image, and crop's size check
// measures none: each image is named as not read, nothing is written, nothing called too small.
TEST_F(BatchDeadlinesTest, OnceAQuitHasBegunNoOperationReadsAnotherImage)
{
    const QStringList paths = drawingAndPhoto();
    BatchQuit::setBegun(true);
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        const QString folder = file(QString("out/") + operation.name);
        QDir().mkpath(folder);
        const BatchOutcome outcome = operation.run(paths, folder);
        EXPECT_EQ(notWritten(outcome), (QStringList{"drawing.svg: Tavrik quit before it was read",
                                                    "photo.jpg: Tavrik quit before it was read"}));
        EXPECT_TRUE(outcome.written.isEmpty());
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
    EXPECT_EQ(BatchCrop::tooSmallPaths(paths, {2000, 2000, CropAlignCenter}), QStringList{});
    BatchQuit::setBegun(false);
}
