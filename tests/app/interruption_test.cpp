// Killing Tavrik in the middle of a batch conversion, a PDF merge or an editor save loses
// nothing: every output is whole or absent, the sources are untouched, no temporary file is left
// among the user's files, and the next start empties the work folder.

#include "Image.h"
#include "StartedAppTest.h"
#include "UtilsWorkFolder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <unistd.h>
#include <vips/vips8>

namespace {

// After "ready": some kills land before the first write, most in the middle of one.
const int killAfterMilliseconds[] = {0, 150, 400, 900, 1600};

} // namespace

// Writes sources into a fresh home, records their digests, runs the interrupt driver and kills it,
// then checks that every file left is a source as it was, a whole output, a work-folder file or
// the settings.
class InterruptionTest : public FreshHomeTest {
protected:
    QString folder(const QString& relative)
    {
        QDir().mkpath(home.filePath(relative));
        return home.filePath(relative);
    }

    // Noise encodes slowly, so writes last long enough to be cut.
    QString writePhoto(const QString& relative, int width, int height, int orientation = 1)
    {
        // Three bands from one noise image: itself, mirrored left to right, and mirrored top to
        // bottom, so the channels differ; the copy tags the result as sRGB.
        const vips::VImage grey =
            vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("sigma", 60)).cast(VIPS_FORMAT_UCHAR);
        vips::VImage colour = grey.bandjoin(grey.flip(VIPS_DIRECTION_HORIZONTAL))
                                  .bandjoin(grey.flip(VIPS_DIRECTION_VERTICAL))
                                  .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        // Orientation 1 is the upright default, so the tag is written only for other values.
        if (orientation != 1)
            colour.set(VIPS_META_ORIENTATION, orientation);
        const QString path = home.filePath(relative);
        colour.write_to_file(path.toUtf8().constData());
        // The digest taken right after writing is what expectNothingPartial compares against;
        // writing the same path again replaces it.
        sources[path] = digest(path);
        return path;
    }

    static QByteArray digest(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Starts the driver, waits until it is running, lets it work and kills it without warning.
    void runAndKill(const QStringList& arguments, int milliseconds)
    {
        QProcess driver;
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        driver.start(TAVRIK_INTERRUPT_DRIVER, arguments);
        ASSERT_TRUE(driver.waitForStarted());
        // The kill delay counts from the driver's first line, which must start with "ready"; up to
        // 20 seconds are allowed for it.
        ASSERT_TRUE(driver.waitForReadyRead(20000));
        ASSERT_TRUE(driver.readLine().startsWith("ready"));
        QThread::msleep(milliseconds);
        const pid_t pid = pid_t(driver.processId());
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(driver.waitForFinished(20000));
        // A normal exit here means the work finished before the delay ran out, so the round tested
        // no interruption.
        EXPECT_EQ(driver.exitStatus(), QProcess::CrashExit) << "the driver ran out of work before the kill";
        expectWorkersEnd(pid);
    }

    // The batch workers the killed program started go with it (each is told its parent's number).
    static void expectWorkersEnd(pid_t parent)
    {
        // Counts /proc entries whose command line, split on NUL, starts with a path ending in
        // TavrikBatchWorker followed by the parent's number; for parent 1234,
        // "…/TavrikBatchWorker\0 1234\0…" counts. Entries that are not processes fail to open and
        // give an empty list, which is not counted.
        const auto workersLeft = [parent] {
            int left = 0;
            for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
                QFile cmdline("/proc/" + entry + "/cmdline");
                const QList<QByteArray> arguments = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll().split('\0') : QList<QByteArray>();
                left += arguments.size() >= 2 && arguments[0].endsWith("TavrikBatchWorker") && arguments[1] == QByteArray::number(parent);
            }
            return left;
        };
        // Polls every 50 ms, for about 5 seconds in all, before the final count.
        for (int waited = 0; workersLeft() > 0 && waited < 5000; waited += 50)
            QThread::msleep(50);
        EXPECT_EQ(workersLeft(), 0) << "batch workers outlived the program that started them";
    }

    static bool isWholePdf(const QString& path)
    {
        QFile file(path);
        // Trailing whitespace is trimmed; a file cut mid-write lacks the closing %%EOF marker.
        if (!file.open(QIODevice::ReadOnly) || !file.readAll().trimmed().endsWith("%%EOF"))
            return false;
        try {
            const vips::VImage first = vips::VImage::new_from_file(path.toUtf8().constData());
            // Loading reads the first page while n-pages reports the whole document; only 3 or 1
            // pages are accepted.
            return first.get_int("n-pages") == 3 || first.get_int("n-pages") == 1;
        } catch (const vips::VError&) {
            // Clears the vips error buffer so the failure does not show up in later vips errors.
            vips_error_clear();
            return false;
        }
    }

    static bool isWholeImage(const QString& path)
    {
        // fromFile may give null for an unreadable file, which counts as not whole.
        const std::shared_ptr<Image> image = Image::fromFile(path);
        try {
            // A decode of a truncated file throws; a decoded image must still be at least 1000
            // pixels wide.
            return image && image->firstBitmap()->pixels().width() >= 1000;
        } catch (const vips::VError&) {
            vips_error_clear();
            return false;
        }
    }

    // Every file of the home is a source as it was, a whole output in the output folder, in the
    // work folder, or the settings.
    void expectNothingPartial(const QString& outputs)
    {
        // Work-folder files are skipped here; the next start is what must remove them.
        const QString work = Utils::createTempFileOperationsFolderIfneeded();
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.startsWith(work + "/") || path == Defaults::standardPath())
                continue;
            if (sources.contains(path)) {
                EXPECT_EQ(digest(path), sources[path]) << path.toStdString();
            } else if (QFileInfo(path).path() == outputs) {
                EXPECT_TRUE(path.endsWith(".pdf") ? isWholePdf(path) : isWholeImage(path)) << path.toStdString();
            } else {
                // Anything else, such as a temporary file beside a source or an output, is a
                // failure.
                ADD_FAILURE() << "left behind: " << path.toStdString();
            }
        }
    }

    void expectTheNextStartEmptiesTheWorkFolder()
    {
        ScriptedAlerts::install();
        FakeWorkspace::install();
        Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
        Defaults::standard().setBool("kDontShowIntroSlider", true);
        {
            // The delegate is destroyed at the end of this block, before the shared presenters are
            // set back to null.
            AppDelegate delegate;
            delegate.applicationDidFinishLaunching();
            const QString work = Utils::createTempFileOperationsFolderIfneeded();
            // Hidden and system entries are included and . and .. excluded, so any leftover at all
            // fails.
            EXPECT_TRUE(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
        AlertPresenter::setShared(nullptr);
        Workspace::setShared(nullptr);
    }

    QMap<QString, QByteArray> sources;
};

TEST_F(InterruptionTest, AKilledRunLeavesWholeOutputsOrNoneAndUntouchedSources)
{
    folder("in");
    const QStringList photos = {writePhoto("in/beach.jpg", 2400, 1600), writePhoto("in/turned.jpg", 1800, 1200, 6),
                                writePhoto("in/plan.png", 1600, 1200)};
    struct Case {
        const char* operation;
        QString target;
        QStringList images;
    };
    const QString outputs = folder("out");
    // The merge target is a file path, the others a folder; each editor case opens one image:
    // plan.png and beach.jpg.
    const Case cases[] = {
        {"convert", outputs, photos},
        {"resize", outputs, photos},
        {"merge", outputs + "/merged.pdf", photos},
        {"editor", outputs, {photos[2]}},
        {"editor", outputs, {photos[0]}},
    };
    for (const Case& c : cases) {
        // Five cases by five delays gives 25 killed runs, each checked at once; outputs pile up in
        // the same folder across rounds.
        for (const int milliseconds : killAfterMilliseconds) {
            SCOPED_TRACE(testing::Message() << c.operation << " killed after " << milliseconds << " ms");
            runAndKill(QStringList{c.operation, c.target} + c.images, milliseconds);
            expectNothingPartial(outputs);
        }
    }
    expectTheNextStartEmptiesTheWorkFolder();
    // The start must remove only work-folder files, leaving sources and whole outputs as they
    // were.
    expectNothingPartial(outputs);
}

TEST_F(InterruptionTest, AKilledRunIntoAnotherFileSystemLeavesNothingThereButWholeOutputs)
{
    folder("in");
    const QStringList photos = {writePhoto("in/beach.jpg", 2400, 1600), writePhoto("in/plan.png", 1600, 1200)};
    // /dev/shm is another file system than the home and its work folder.
    const QString outputs = QDir("/dev/shm").filePath("tavrik-" + QFileInfo(home.path()).fileName());
    QDir().mkpath(outputs);
    for (const int milliseconds : killAfterMilliseconds) {
        SCOPED_TRACE(testing::Message() << "killed after " << milliseconds << " ms");
        runAndKill(QStringList{"convert", outputs} + photos, milliseconds);
        for (const QFileInfo& file : QDir(outputs).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_TRUE(!file.fileName().startsWith('.') && isWholeImage(file.filePath())) << file.fileName().toStdString();
    }
    // At least one round must have finished an output, or the checks above ran on an empty folder.
    EXPECT_FALSE(QDir(outputs).isEmpty()) << "some rounds finished before a kill";
    QDir(outputs).removeRecursively();
}

TEST_F(InterruptionTest, AMoveKilledWhileCopyingToAnotherFileSystemLeavesNothingNamedThere)
{
    // The file moves to /dev/shm, another file system than the home's and its work folder, so it
    // is copied there.
    QTemporaryDir memory("/dev/shm/tavrik-move-XXXXXX");
    ASSERT_TRUE(memory.isValid());
    // 64 MiB with one byte set per 4096-byte page to the page number truncated to a char: offset
    // 8192 holds 2.
    QByteArray bytes(64 << 20, '\0');
    for (qsizetype i = 0; i < bytes.size(); i += 4096)
        bytes[i] = char(i / 4096);
    const QString source = home.filePath("film.bin");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString moved = memory.path();
    QProcess driver;
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(TAVRIK_INTERRUPT_DRIVER, {"move", moved, source});
    ASSERT_TRUE(driver.waitForStarted());
    ASSERT_TRUE(driver.waitForReadyRead(20000));
    const pid_t pid = pid_t(driver.processId());
    // A descriptor open on a file of the destination that is not yet one of its files: the copy under way.
    const auto copying = [&] {
        const QString descriptors = QString("/proc/%1/fd").arg(pid);
        for (const QString& entry : QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char link[4096];
            // readlink does not add a terminating NUL, so only length bytes are used; a failure
            // (-1) gives an empty target.
            const ssize_t length = ::readlink(QFile::encodeName(descriptors + "/" + entry).constData(), link, sizeof link);
            const QString target = QFile::decodeName(QByteArray(link, length > 0 ? length : 0));
            if (target.startsWith(moved + "/") && (target.endsWith(" (deleted)") || QFileInfo(target).fileName().startsWith('.')))
                return true;
        }
        return false;
    };
    bool caught = false;
    // Up to 30000 tries about 1 ms apart; each scan of the descriptors adds time, so the wait is
    // longer than 30 seconds.
    for (int waited = 0; !caught && waited < 30000; ++waited) {
        caught = copying();
        if (!caught)
            QThread::msleep(1);
    }
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(driver.waitForFinished(20000));
    ASSERT_TRUE(caught) << "no copy was seen under way";
    // Every file in the destination must have a name not starting with a dot and the full 64 MiB
    // size.
    for (const QFileInfo& file : QDir(moved).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        SCOPED_TRACE(file.fileName().toStdString());
        EXPECT_FALSE(file.fileName().startsWith('.'));
        EXPECT_EQ(file.size(), bytes.size()) << "only whole files";
    }
}
