// Outputs reach their folder without replacing anything and without leaving temporary files,
// on file systems that lack a no-replace rename (FUSE mounts, NFS), hard links or unnamed files:
// played through the file-system calls, and on real mounts.

#include "BatchConvert.h"
#include "BoundedCopy.h"
#include "PlacingCalls.h"
#include "OutputPlacing.h"
#include "BatchImages.h"
#include "TestHome.h"
#include "UtilsWorkFolder.h"
#include "BatchRename.h"
#include "BatchResize.h"
#include "MountedFolder.h"

#include <cerrno>
#include <sys/stat.h>

using namespace batchtest;

namespace {

// Plays a file-system call that refuses the request: it returns -1 with errno set to EINVAL, the
// way a failing POSIX call reports. It fills the no-replace rename slot in every case below, and
// also the link slot in one case.
int refuseAsUnsupported(const char*, const char*)
{
    errno = EINVAL;
    return -1;
}

// Refuses like a link call on a file system that permits no hard links, with -1 and errno EPERM.
int refuseAsNotPermitted(const char*, const char*)
{
    errno = EPERM;
    return -1;
}

// Fills the third slot of the placing calls, which takes a single path, so that it always fails
// with -1 and errno EOPNOTSUPP.
int noUnnamedFiles(const char*)
{
    errno = EOPNOTSUPP;
    return -1;
}

// Each test gets a fresh home and may swap the file-system calls that placing goes through.
class BatchPlacingTest : public FreshHomeTest {
protected:
    // Puts the system calls back after every test, so that calls one test swapped in never reach
    // the next test.
    void TearDown() override { PlacingCalls::setCalls(PlacingCalls::systemCalls()); }

    // Resize, convert, a renamed copy and a renamed move of photo-sized images into the folder,
    // which already holds a photo.jpg that must stay as it was.
    void expectEveryOperationPlacesWithoutReplacing(const QString& out)
    {
        // The images are 1200 by 900, so the resize to 600 and the unchanged width after convert
        // can be told apart below.
        const vips::VImage pixels = photoPixels(1200, 900);
        const QString photo = writeImage(home.filePath("in/photo.jpg"), pixels);
        const QString moved = writeImage(home.filePath("in/moved.png"), photoPixels(1000, 1000));
        const QByteArray movedBytes = contentOf(moved);
        writeBytes(out + "/photo.jpg", "the user's own");

        // The folder already holds photo.jpg, so each output takes the next free name. Each run
        // also sees the outputs before it: resize gets "photo 1", convert gets "photo 2" and the
        // renamed copy gets "photo 3".
        EXPECT_EQ(BatchResize::run({photo}, out, {"600", "", false, false}).written, QStringList{out + "/photo 1.jpg"});
        EXPECT_EQ(BatchConvert::run({photo}, out, {2, 20}).written, QStringList{out + "/photo 2.jpg"});
        EXPECT_EQ(BatchRename::run({photo}, out, {"", "", "", false}).written, QStringList{out + "/photo 3.jpg"});
        // No moved.png exists yet in the folder, so the move keeps its name. Its last option being
        // true is what makes this run a move, as the check on its source below shows.
        EXPECT_EQ(BatchRename::run({moved}, out, {"", "", "", true}).written, QStringList{out + "/moved.png"});

        EXPECT_EQ(contentOf(out + "/photo.jpg"), "the user's own");
        EXPECT_EQ(decode(out + "/photo 1.jpg").width, 600);
        EXPECT_EQ(decode(out + "/photo 2.jpg").width, 1200);
        EXPECT_EQ(contentOf(out + "/photo 3.jpg"), contentOf(photo));
        EXPECT_EQ(contentOf(out + "/moved.png"), movedBytes);
        EXPECT_FALSE(QFile::exists(moved)) << "a move removes its source";
        // Hidden files are listed too, so a dot-named leftover from staging would make this list
        // differ.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"moved.png", "photo 1.jpg", "photo 2.jpg", "photo 3.jpg", "photo.jpg"}))
            << "no temporary file is left";
    }
};

} // namespace

// The no-replace rename is always refused and unnamed files are never available. Only the link
// call varies: it is the real one, one refused with EPERM, or one refused with EINVAL.
TEST_F(BatchPlacingTest, WithoutANoReplaceRenameOutputsAreLinkedOrCopiedUnderFreeNames)
{
    struct Case {
        const char* what;
        int (*link)(const char*, const char*);
    };
    const Case cases[] = {
        {"hard links", PlacingCalls::systemCalls().link},
        {"no hard links either", refuseAsNotPermitted},
        {"links not supported", refuseAsUnsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacingCalls::setCalls({refuseAsUnsupported, c.link, noUnnamedFiles});
        // Each case writes into its own folder, named after its description. Otherwise one case
        // would find the photo.jpg copies of the case before it and get different free names.
        const QString out = home.filePath(QString("out-") + c.what);
        QDir().mkpath(out);
        expectEveryOperationPlacesWithoutReplacing(out);
    }
}

TEST_F(BatchPlacingTest, OnAFuseMountEveryOutputLands)
{
    const QString mirrored = home.filePath("mirrored");
    QDir().mkpath(mirrored);
    // The FUSE mount shows home under mirrored. The test goes on only if mounting succeeded.
    const auto mount = MountedFolder::fuse(home.path(), mirrored);
    SKIP_UNLESS_MOUNTED(mount);
    expectEveryOperationPlacesWithoutReplacing(mount->path());
}

TEST_F(BatchPlacingTest, WithoutUnnamedFilesTheNextRunIntoAFolderRemovesWhatAKilledRunLeft)
{
    // Uses a small tmpfs folder; the unit of 64 * 1024 is set by MountedFolder.
    const auto disk = MountedFolder::tmpfs(home.path(), 64 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    // The real rename and link calls are kept here; only unnamed files are refused.
    PlacingCalls::setCalls({PlacingCalls::systemCalls().renameNoReplace, PlacingCalls::systemCalls().link,
                               noUnnamedFiles});
    // What killed runs left, and files of the user's that only look alike.
    for (const char* name : {".tavrik-batch-0123456789abcdef", ".tavrik-batch-Ab3xYz"})
        writeBytes(disk->filePath(name), "half a JPEG");
    // These share the prefix but differ: one has a word after the prefix and one has an extra
    // ".txt". The listing below expects both to survive the run, while the two above are gone.
    for (const char* name : {".tavrik-batch-notes", ".tavrik-batch-0123456789abcdef.txt"})
        writeBytes(disk->filePath(name), "the user's own");
    const QString photo = writeImage(home.filePath("in/photo.jpg"), photoPixels(1200, 900));
    EXPECT_EQ(BatchConvert::run({photo}, disk->path(), {2, 20}).written, QStringList{disk->filePath("photo.jpg")});
    EXPECT_EQ(QDir(disk->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".tavrik-batch-0123456789abcdef.txt", ".tavrik-batch-notes", "photo.jpg"}));
}

TEST_F(BatchPlacingTest, OutputsTakeTheModeTheUsersUmaskLeavesAndCopiesTheirSourcesMode)
{
    const QString photo = writeImage(home.filePath("in/photo.jpg"), photoPixels(1200, 900));
    // The source is made mode 0600, so a copy that keeps its source's mode shows no group or other
    // bits whatever the umask.
    QFile::setPermissions(photo, QFile::ReadOwner | QFile::WriteOwner);
    struct Case {
        mode_t umask;
        bool unnamedFiles;
        QFile::Permissions expected;
    };
    const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    // A fresh output is 0666 less the umask: 022 gives 0644, 027 gives 0640 and 002 gives 0664.
    // Owner and User flags both appear because the test user owns the files.
    const Case cases[] = {
        {022, true, readWrite | QFile::ReadGroup | QFile::ReadOther},
        {027, true, readWrite | QFile::ReadGroup},
        {002, false, readWrite | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.umask << (c.unnamedFiles ? " unnamed" : " named"));
        // Only the last case refuses unnamed files. The swap stays in place until TearDown, so it
        // never touches the first two cases.
        if (!c.unnamedFiles)
            PlacingCalls::setCalls({PlacingCalls::systemCalls().renameNoReplace, PlacingCalls::systemCalls().link,
                                       noUnnamedFiles});
        // The umask is put back before any ASSERT. An ASSERT returns from the test on failure and
        // would otherwise leave the process running under the test's mask.
        const mode_t previous = ::umask(c.umask);
        // The mask is formatted in decimal: 022 gives "out18", 027 gives "out23" and 002 gives
        // "out2".
        const QString out = home.filePath(QString("out%1").arg(c.umask));
        QDir().mkpath(out);
        const QStringList resized = BatchResize::run({photo}, out, {"600", "", false, false}).written;
        const QStringList copied = BatchRename::run({photo}, out, {"copy_", "", "", false}).written;
        ::umask(previous);
        ASSERT_EQ(resized.size(), 1);
        ASSERT_EQ(copied.size(), 1);
        EXPECT_EQ(QFileInfo(resized[0]).permissions(), c.expected);
        EXPECT_EQ(QFileInfo(copied[0]).permissions(), readWrite) << "a renamed copy keeps its source's mode";
    }
}

TEST_F(BatchPlacingTest, TheCleanUpAfterAWakeLeavesOutputsStagedInTheWorkFolderForTheirRun)
{
    PlacingCalls::setCalls({PlacingCalls::systemCalls().renameNoReplace, PlacingCalls::systemCalls().link,
                               noUnnamedFiles});
    const QString out = home.filePath("out");
    QDir().mkpath(out);
    // Stages the output before the clean-up runs, as a run would have done before a wake.
    const QString staged = OutputPlacing::stageBytes(out, "whole output");
    ASSERT_TRUE(staged.startsWith(Utils::createTempFileOperationsFolderIfneeded())) << "staged in the work folder";
    // The clean-up runs between staging and placing, so placing the staged file afterwards shows
    // that the clean-up kept it.
    Utils::cleanUPTepmFileOperationsFolderKeepingHeldFiles();
    EXPECT_EQ(OutputPlacing::place({staged, "photo", "jpg"}, out), out + "/photo.jpg");
    EXPECT_EQ(contentOf(out + "/photo.jpg"), "whole output");
}

TEST_F(BatchPlacingTest, OnABindMountOutputsLandAndAReadOnlyOneSaysSo)
{
    // A bind mount shares the work folder's disk, yet takes no rename from it.
    const QString mirrored = home.filePath("mirrored");
    QDir().mkpath(mirrored);
    {
        // The last argument picks a writable mount here and a read-only one below.
        const auto mount = MountedFolder::bind(home.path(), mirrored, false);
        SKIP_UNLESS_MOUNTED(mount);
        expectEveryOperationPlacesWithoutReplacing(mount->path());
    }
    const QString refusing = home.filePath("refusing");
    QDir().mkpath(refusing);
    const auto readOnly = MountedFolder::bind(home.path(), refusing, true);
    SKIP_UNLESS_MOUNTED(readOnly);
    const QString out = readOnly->path();
    const QString photo = writeImage(home.filePath("in/photo.jpg"), photoPixels(1200, 900));
    struct Case {
        const char* what;
        std::function<BatchOutcome()> run;
    };
    // Each operation, including a PDF per image, must report exactly one failure with the
    // read-only reason and write nothing.
    const Case cases[] = {
        {"pdf per image", [&] { return BatchConvert::run({photo}, out, {BatchConvert::pdfTag, 0}); }},
        {"convert", [&] { return BatchConvert::run({photo}, out, {2, 20}); }},
        {"renamed copy", [&] { return BatchRename::run({photo}, out, {"copy_", "", "", false}); }},
        {"renamed move", [&] { return BatchRename::run({photo}, out, {"moved_", "", "", true}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchOutcome outcome = c.run();
        EXPECT_TRUE(outcome.written.isEmpty());
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures[0].reason, "the destination is read-only");
    }
    // The renamed move ran last and failed, so its source must still be there.
    EXPECT_TRUE(QFile::exists(photo)) << "a move that could not copy keeps its source";
    EXPECT_EQ(QDir(refusing).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(BatchPlacingTest, AMergeIntoAFullOrReadOnlyFolderBlamesItsPdfNotItsImages)
{
    const QStringList images = {writeImage(home.filePath("in/a.jpg"), photoPixels(1200, 900)),
                                writeImage(home.filePath("in/b.png"), photoPixels(1000, 800, 4))};
    const QString mirrored = home.filePath("mirrored");
    QDir().mkpath(mirrored);
    // The tmpfs is given a size of only 64, so writing the PDF fills it.
    const auto full = MountedFolder::tmpfs(home.path(), 64);
    const auto readOnly = MountedFolder::bind(home.path(), mirrored, true);
    SKIP_UNLESS_MOUNTED(full && readOnly);
    struct Case {
        QString folder;
        const char* reason;
    };
    for (const Case& c : {Case{full->path(), "the disk is full"}, Case{readOnly->path(), "the destination is read-only"}}) {
        SCOPED_TRACE(c.reason);
        const MergedPdf merged = BatchConvert::merge(images, c.folder + "/all.pdf");
        EXPECT_FALSE(merged.written);
        EXPECT_EQ(merged.reason, c.reason);
        // The message after << is evaluated only when the expectation fails, so failures[0] is
        // read only when it exists.
        EXPECT_TRUE(merged.failures.isEmpty()) << merged.failures[0].reason.toStdString();
        // Neither folder may keep a partial PDF or any hidden staging file.
        EXPECT_EQ(QDir(c.folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
}

TEST_F(BatchPlacingTest, ACopyFromAStalledMountEndsNamingTheFileThatTookTooLong)
{
    const QString mirrored = home.filePath("mirrored");
    // A source of 3 << 20 bytes, that is 3145728.
    writeBytes(mirrored + "/stalled.jpg", QByteArray(3 << 20, 's'));
    const QString other = writeBytes(home.filePath("in/other.jpg"), "whole");
    const auto mount = MountedFolder::stallable(home.path(), mirrored);
    SKIP_UNLESS_MOUNTED(mount);
    const QString stalled = mount->filePath("stalled.jpg");
    // Checked before the stall, since looking the file up later could block.
    ASSERT_TRUE(QFileInfo(stalled).isFile()) << "looked up before the stall";
    // The old patience is saved so it can be restored once the stall ends.
    const std::chrono::milliseconds patience = BoundedCopy::readPatience();
    BoundedCopy::setReadPatience(std::chrono::milliseconds(300));
    mount->stall(true);
    // The copy run comes first, then the move run. In both, only the stalled file fails and
    // other.jpg still lands.
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        const QString out = home.filePath(move ? "moved" : "copied");
        QDir().mkpath(out);
        const BatchOutcome outcome = BatchRename::run({stalled, other}, out, {"", "", "", move});
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures[0].path, stalled);
        EXPECT_EQ(outcome.failures[0].reason, "it took too long to read");
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"other.jpg"});
        // The move removed other.jpg from in/, so it is written again.
        if (move)
            writeBytes(other, "whole");
    }
    // The stall is lifted before the size check, so that reading the file's size does not block.
    mount->stall(false);
    BoundedCopy::setReadPatience(patience);
    EXPECT_EQ(QFileInfo(stalled).size(), 3 << 20) << "the source stays";
}
