/*
 * Checks the batch engine and the batch operations at their edges. The engine's forEachInOrder
 * must hand each result to its commit in index order with no more items running than asked, and
 * the items in flight must split the cores among their pixel pipelines. Resize plans are checked
 * against the text fields, and rename is checked both for the names it builds and for the texts it
 * refuses. Other tests check that outputs named with a leading colon stay in the chosen folder,
 * that an image over the pixel limit is refused with one log line, and that numbered names are cut
 * to the byte limit by whole characters.
 */
#include "BatchConvert.h"
#include "BatchEngine.h"
#include "BatchRename.h"
#include "BatchResize.h"
#include "Log.h"

#include "TestHome.h"

#include <QDir>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <numeric>
#include <set>
#include <gtest/gtest.h>
#include <vips/vips8>

TEST(BatchEngine, HandsResultsBackInListOrderWhateverOrderTheyFinishIn)
{
    // Item 0 cannot finish before every later item of its window has finished.
    const int count = 12;
    // Item 0 of each window blocks until the other window − 1 items have run, so those items must
    // be in flight together; capping the window at the worker count keeps that possible.
    const int window = std::min(4, BatchEngine::workerCount());
    QSemaphore laterDone;
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    std::vector<int> committed;
    const std::function<int(int)> work = [&](int i) {
        const int now = ++running;
        // Raises mostRunning to `now` unless it is already higher: a failed compare_exchange_weak
        // reloads `seen`, and the loop stops once `seen` is at least `now`.
        for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) {}
        // With a window of 4, items 0, 4 and 8 each take 3 permits, and every other item gives one
        // back, so item 0 finishes only after items 1 to 3 have finished.
        if (i % window == 0)
            laterDone.acquire(window - 1);
        else
            laterDone.release();
        --running;
        // A result of i × 10 lets the commit check that each result reaches its own index.
        return i * 10;
    };
    const std::function<void(int, int&&)> commit = [&](int i, int&& result) {
        EXPECT_EQ(result, i * 10);
        committed.push_back(i);
    };
    BatchEngine::forEachInOrder(count, window, work, commit);
    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    // Although item 0 finishes after items 1 to 3, the commits must still run in the order 0 to
    // 11.
    EXPECT_EQ(committed, expected);
    EXPECT_LE(mostRunning.load(), window) << "no more items in flight than asked";
}

TEST(BatchEngine, ItemsInFlightShareTheCoresAmongTheirPixelPipelines)
{
    // VIPS_CONCURRENCY sets the library's thread count from outside, which would override the
    // sharing this test measures.
    if (std::getenv("VIPS_CONCURRENCY"))
        GTEST_SKIP() << "the environment fixes the pipelines' threads";
    // A count of at least one keeps the divisions and bounds below meaningful even when Qt reports
    // no cores.
    const int cores = std::max(1, QThread::idealThreadCount());
    // The count on this thread with no run active is the baseline that a one-at-a-time run and a
    // finished run must both match.
    const int lone = pipelineThreadCount();
    // The pipeline threads the items of a run of 16 found, `inFlight` at a time.
    const auto threadsSeen = [](int inFlight) {
        // Work runs on several threads at once, so the set of counts they see is guarded by the
        // mutex.
        std::mutex mutex;
        std::set<int> seen;
        const std::function<int(int)> work = [&](int) {
            std::lock_guard lock(mutex);
            seen.insert(pipelineThreadCount());
            return 0;
        };
        BatchEngine::forEachInOrder(16, inFlight, work, std::function<void(int, int&&)>([](int, int&&) {}));
        return seen;
    };
    EXPECT_EQ(threadsSeen(1), std::set<int>{lone}) << "one item at a time works like a lone image";
    for (const int inFlight : {2, BatchEngine::workerCount()})
        for (const int threads : threadsSeen(inFlight))
            EXPECT_TRUE(threads == 1 || threads * inFlight <= cores) << threads << " threads for " << inFlight << " items";
    EXPECT_EQ(pipelineThreadCount(), lone) << "a finished run gives the threads back";

    // A second run at the same time shares the same cores, and its end leaves the first its part.
    const SideBySidePipelines otherRun(4);
    // While otherRun lives, its four items already hold part of the cores; with 8 cores this
    // thread's part is at most 8 / 4 = 2 threads.
    const int otherRunsPart = pipelineThreadCount();
    EXPECT_LE(otherRunsPart, std::max(1, cores / 4));
    for (const int threads : threadsSeen(4))
        EXPECT_TRUE(threads == 1 || threads * 8 <= cores) << threads << " threads for 8 items";
    // When this run ends, the count returns to the part left while otherRun is alive, not to the
    // lone baseline.
    EXPECT_EQ(pipelineThreadCount(), otherRunsPart);
}

TEST(BatchResize, PlansSizesLikeTheFieldsSay)
{
    struct Case {
        const char* width;
        const char* height;
        bool proportional;
        bool dontEnlarge;
        Size image;
        bool skipped;
        std::vector<Size> outputs;
    };
    // For the 1000 × 750 image, a width of 400 alone gives 750 × 400 / 1000 = 300 rows. Two sides
    // without the proportional switch are taken exactly, so the result is 400 × 400. When
    // dontEnlarge is set and 2000 would exceed the 1000 px width, the image is skipped, while 1000
    // itself is kept at 1000 × 750.
    const Case cases[] = {
        {"400", "", false, false, {1000, 750}, false, {{400, 300}}},
        {"400", "400", false, false, {1000, 750}, false, {{400, 400}}},
        {"", "300", true, false, {1000, 750}, false, {{400, 300}}},
        // "0" is an empty side, as in the presets.
        {"400", "0", false, false, {1000, 750}, false, {{400, 300}}},
        {"0", "300", false, false, {1000, 750}, false, {{400, 300}}},
        {"2000", "", false, true, {1000, 750}, true, {}},
        {"2000", "", false, false, {1000, 750}, false, {{2000, 1500}}},
        {"1000", "", true, true, {1000, 750}, false, {{1000, 750}}},
        // Both sides with the proportional switch: fitted to each side in turn.
        {"500", "150", true, false, {1000, 750}, false, {{500, 375}, {200, 150}}},
        // An unreadable image (0 × 0) gives nothing, and never a division by zero.
        {"400", "", false, false, {0, 0}, false, {}},
        {"400", "", true, true, {0, 0}, false, {}},
        {"", "300", true, false, {0, 0}, false, {}},
        // Scaling a side below one pixel gives no image.
        {"1", "", false, false, {1000, 10}, false, {}},
    };
    for (const Case& c : cases) {
        const BatchResize::Plan plan = BatchResize::planFor({c.width, c.height, c.proportional, c.dontEnlarge}, c.image);
        EXPECT_EQ(plan.skipped, c.skipped) << c.width << "x" << c.height << " of " << c.image.width;
        // ASSERT ends the whole test on a count mismatch, so the loop below never reads past the
        // end of either list.
        ASSERT_EQ(plan.outputs.size(), c.outputs.size()) << c.width << "x" << c.height << " of " << c.image.width;
        for (size_t i = 0; i < c.outputs.size(); ++i)
            EXPECT_EQ(plan.outputs[i], c.outputs[i]) << c.width << "x" << c.height;
    }
}

TEST(BatchRename, NamesFromPrefixNameAndSuffixAndRefusesTextsThatMakeNoUsableName)
{
    using R = BatchRename::Request;
    // The base name is everything before the last dot. A name replaces that base, and the prefix
    // and suffix go around whichever base is used; "a.b.png" keeps "a.b" and becomes "xa.b".
    EXPECT_EQ(BatchRename::baseNameFor(R{"2015_", "", "", false}, "/p/a.jpg"), "2015_a");
    EXPECT_EQ(BatchRename::baseNameFor(R{"", "holiday", "", false}, "/p/a.jpg"), "holiday");
    EXPECT_EQ(BatchRename::baseNameFor(R{"", "", "_small", false}, "/p/photo.JPG"), "photo_small");
    EXPECT_EQ(BatchRename::baseNameFor(R{"x", "", "", false}, "/p/a.b.png"), "xa.b");

    struct Case {
        R request;
        const char* refusal;  // the start of the message; empty: accepted
    };
    // Only a whole result of "." or ".." is refused. A suffix of "." around the file's own base
    // gives ".photo." and a prefix of ".." gives "..a", and both are accepted. A name of "."
    // replaces the base outright, and a prefix "." with a name "." joins to "..".
    const Case cases[] = {
        {{"../", "", "", false}, "File names can not contain \"/\""},
        {{"", "a/b", "", false}, "File names can not contain \"/\""},
        {{"", "..", "", false}, "A file can not be named \".\" or \"..\""},
        {{".", "", ".", false}, ""},  // around each file's own name: ".photo."
        {{"", ".", "", false}, "A file can not be named \".\" or \"..\""},
        {{".", ".", "", false}, "A file can not be named \".\" or \"..\""},
        {{"", "v1..2", "", false}, ""},
        {{"..", "", "", false}, ""},
        {{"2015.", "a b", "_v.2", false}, ""},
        {{"", "two\nlines", "", false}, "File names can not contain control characters"},
        {{"", "", "\t", false}, "File names can not contain control characters"},
        {{"", QString(255, 'x'), "", false}, ""},
        {{"a", QString(255, 'x'), "", false}, "The rename fields are too long"},
        {{"", QString(128, QChar(0xe9)), "", false}, "The rename fields are too long"},  // two bytes each
    };
    for (const Case& c : cases) {
        const QString refusal = BatchRename::refusalFor(c.request);
        const QString expected = QString::fromUtf8(c.refusal);
        // An empty expectation means the request must be accepted; otherwise only the start of the
        // refusal is compared.
        EXPECT_TRUE(expected.isEmpty() ? refusal.isEmpty() : refusal.startsWith(expected))
            << c.request.prefix.toStdString() << "|" << c.request.name.toStdString() << "|"
            << c.request.suffix.toStdString() << ": " << refusal.toStdString();
    }
}

TEST(BatchOutputs, NamesStartingWithAColonStayInTheChosenFolder)
{
    TestHome home;
    QDir().mkpath(home.filePath("in"));
    QDir().mkpath(home.filePath("out"));
    QDir().mkpath(home.filePath("cwd"));
    const QString previous = QDir::currentPath();
    // The working directory is moved into an empty folder, so any output written relative to it
    // instead of into `out` would show up at the final check.
    QDir::setCurrent(home.filePath("cwd"));
    const QString source = home.filePath("in/:beach.png");
    vips::VImage::black(1200, 900, vips::VImage::option()->set("bands", 3)).write_to_file(source.toUtf8().constData());
    const QString out = home.filePath("out");

    // A name of ":" replaces the base and keeps the source's extension.
    EXPECT_EQ(BatchRename::run({source}, out, {"", ":", "", false}).written, QStringList{out + "/:.png"});
    EXPECT_EQ(BatchRename::run({source}, out, {}).written, QStringList{out + "/:beach.png"});
    EXPECT_EQ(BatchConvert::run({source}, out, {2, 50}).written, QStringList{out + "/:beach.jpg"});
    BatchConvert::run({source}, out, {BatchConvert::pdfTag, 50});
    // ":beach.pdf" already exists after the PDF-per-image run, so the merged path takes the next
    // free name, ":beach 1.pdf"; this call only computes the path and writes nothing, as the
    // listing shows.
    EXPECT_EQ(BatchConvert::mergedPdfPathIn(out, {source}), out + "/:beach 1.pdf");
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              (QStringList{":.png", ":beach.jpg", ":beach.pdf", ":beach.png"}));
    EXPECT_TRUE(QDir(home.filePath("cwd")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The previous working directory is restored so that later tests do not run inside this home.
    QDir::setCurrent(previous);
}

TEST(BatchResize, AnImageOverThePixelLimitIsRefusedBeforeItsPixelsAreDecoded)
{
    TestHome home;
    QDir().mkpath(home.filePath("out"));
    // 15000 × 15000 black pixels: a real image of a few hundred kilobytes, over the limit.
    const QString bomb = home.filePath("black.png");
    // Low compression keeps the write quick, and the all-black pixels still compress to a small
    // file.
    vips::VImage::black(15000, 15000).write_to_file(bomb.toUtf8().constData(), vips::VImage::option()->set("compression", 1));
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    const BatchResize::Result result = BatchResize::run({bomb}, home.filePath("out"), {"400", "", false, false});
    // The sink captures `logged` by reference, so it is cleared before the vector goes out of
    // scope and later log lines cannot reach it.
    setLogSink(nullptr);
    EXPECT_TRUE(result.written.isEmpty());
    EXPECT_TRUE(QDir(home.filePath("out")).isEmpty());
    // A refused image must produce exactly one log line, and that line must name the pixel limit.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front().find("pixel limit"), std::string::npos) << logged.front();
}

TEST(BatchOutputs, FreeNamesPastAFileNamesLengthAreShortenedByWholeCharacters)
{
    TestHome home;
    const QString out = home.filePath("out");
    QDir().mkpath(out);
    // Both bases fill the 255 bytes with ".jpg": the numbered names need shorter bases.
    const QString ascii = QString(251, 'L');
    // 125 'é' at two bytes each plus "x" is 251 bytes, the same length as the ASCII base.
    const QString accented = QString(125, QChar(0xe9)) + "x";  // 'é' takes two bytes
    for (const QString& base : {ascii, accented}) {
        const QString source = home.filePath("in/" + base + ".jpg");
        QDir().mkpath(home.filePath("in"));
        vips::VImage::black(1200, 900, vips::VImage::option()->set("bands", 3)).write_to_file(QFile::encodeName(source).constData());
        // The same source is listed three times: the first copy keeps its name, and the next two
        // need numbered names that only fit once their bases are shortened.
        const QStringList written =
            BatchResize::run({source, source, source}, out, {"600", "", false, false}).written;
        ASSERT_EQ(written.size(), 3) << base.size();
        EXPECT_EQ(QFileInfo(written[0]).fileName(), base + ".jpg");
        for (const QString& path : written.mid(1)) {
            const QString name = QFileInfo(path).fileName();
            EXPECT_LE(QFile::encodeName(name).size(), 255);
            // The ASCII base is cut to 249 bytes, so 249 + " 1" + ".jpg" = 255. In the accented
            // base, dropping "x" leaves 250 bytes, which is one too many, so one 'é' goes too and
            // the name is 248 + 2 + 4 = 254 bytes.
            EXPECT_GE(QFile::encodeName(name).size(), 253) << "cut no more than needed";
            // The text before the first space is the shortened base; a cut through the middle of
            // an 'é' would not decode to a prefix of the base.
            EXPECT_TRUE(base.startsWith(name.section(' ', 0, 0))) << "whole characters only";
            EXPECT_EQ(vips::VImage::new_from_file(QFile::encodeName(path).constData()).width(), 600);
        }
        EXPECT_NE(written[1], written[2]);
    }
}
