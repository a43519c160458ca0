// Each image a run could not write is named with its true cause, whichever operation met it.

#include "BatchFixture.h"
#include "BatchRename.h"
#include "BatchResize.h"
#include "MountedFolder.h"
#include "Unprivileged.h"

#include <QTemporaryDir>
#include <sys/stat.h>

using namespace batchtest;

namespace {

// A JPEG whose header claims 60000 × 4000 pixels, over the limit, in a few kilobytes.
QByteArray oversizedJpeg()
{
    // Starts from a real 64 × 48 JPEG so the file is valid and small. Only four header bytes are
    // rewritten, which is why it stays a few kilobytes.
    QByteArray jpeg = encoded(photoPixels(64, 48), ".jpg");
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    const char sides[] = {'\x0f', '\xa0', '\xea', '\x60'};  // height 4000, width 60000
    // Overwrites four bytes a fixed distance past the first frame marker with the sides above.
    // 60000 × 4000 is 240,000,000 pixels, so the header claims 240 megapixels, past the 200 the
    // row expects to be named.
    jpeg.replace(frame + 5, 4, QByteArray(sides, 4));
    return jpeg;
}

// A FAT file system on a loop device, where the tools and the rights for one are at hand.
std::unique_ptr<MountedFolder> fatDrive(const QString& parent, QTemporaryDir& scratch)
{
    const QString image = scratch.filePath("fat.img");
    QFile file(image);
    // Creates a 4 << 20 = 4,194,304-byte image file. Failing to create or size it gives nullptr,
    // as a failed format does below, so the FAT row is noted rather than run.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(4 << 20))
        return nullptr;
    file.close();
    QProcess format;
    format.start("mkfs.vfat", {image});
    // A format counts only if mkfs.vfat ran, exited normally and returned 0. If the tool cannot be
    // started, waitForFinished is false and nullptr follows.
    if (!format.waitForFinished() || format.exitStatus() != QProcess::NormalExit || format.exitCode() != 0)
        return nullptr;
    // Mounts the formatted image as vfat under `parent`. The FAT row copies into this folder's
    // path.
    return MountedFolder::loop(parent, image, "vfat");
}

// One way a run can fail. `reason` is the exact text expected in its single failure; an empty
// reason marks a row that cannot be tried here and is only noted.
struct Row {
    const char* cause;
    // Makes the source in the folder and runs the operation that meets it, into `out`.
    std::function<BatchOutcome(const QString& folder, const QString& out)> run;
    QString reason;
};

BatchOutcome resize(const QString& path, const QString& out)
{
    return BatchResize::run({path}, out, {"400", "", false, false});
}

// The default prefix gives an ordinary name. The FAT row passes "what?" so the copy's name holds a
// character a FAT drive refuses.
BatchOutcome copyNamed(const QString& path, const QString& out, const QString& prefix = "copy_")
{
    return BatchRename::run({path}, out, {prefix, "", "", false});
}

} // namespace

TEST_F(BatchWindowTest, EachImageNotWrittenIsNamedWithItsTrueCause)
{
    QTemporaryDir scratch;
    // Opened before any row, so the folders made inside it can be reached while a row runs under
    // AsUnprivileged.
    openToEveryone(scratch.path());
    // nullptr when no FAT drive could be made. The last row then gets an empty reason and is
    // skipped by the loop.
    const std::unique_ptr<MountedFolder> fat = fatDrive(scratch.path(), scratch);
    const Row rows[] = {
        {"a file the user may not read",
         [](const QString& folder, const QString& out) {
             const QString path = writeImage(folder + "/secret.jpg", photoPixels(1200, 900));
             ::chmod(QFile::encodeName(path).constData(), 0200);
             const AsUnprivileged user;
             return copyNamed(path, out);
         },
         "no permission to read it"},
        {"a move out of a folder the user may not change",
         [](const QString& folder, const QString& out) {
             const QString path = writeImage(folder + "/locked/photo.jpg", photoPixels(1200, 900));
             ::chmod(QFile::encodeName(folder + "/locked").constData(), 0555);
             const AsUnprivileged user;
             return BatchRename::run({path}, out, {"moved_", "", "", true});
         },
         "no permission to change its folder \"locked\""},
        {"an image over the pixel limit",
         [](const QString& folder, const QString& out) { return resize(writeBytes(folder + "/huge.jpg", oversizedJpeg()), out); },
         "it is larger than 200 megapixels"},
        {"a folder named as an image",
         [](const QString& folder, const QString& out) {
             QDir().mkpath(folder + "/x.jpg");
             return resize(folder + "/x.jpg", out);
         },
         "it is a folder"},
        {"a name a FAT drive does not allow",
         [&fat](const QString& folder, const QString& out) {
             const QString path = writeImage(folder + "/photo.jpg", photoPixels(1200, 900));
             // Falls back to `out` when there is no drive, although that row is skipped before its
             // lambda is called.
             return copyNamed(path, fat ? fat->path() : out, "what?");
         },
         fat ? "its name is not allowed on that drive" : ""},
    };
    // Counts only the rows actually tried, so each gets fresh in<n> and out<n> folders and a
    // skipped row uses no number.
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cause);
        if (r.reason.isEmpty()) {
            std::printf("[ note ] not tried, no FAT drive could be mounted: %s\n", r.cause);
            continue;
        }
        const QString folder = scratch.filePath(QString("in%1").arg(row));
        const QString out = scratch.filePath(QString("out%1").arg(row++));
        QDir().mkpath(folder);
        QDir().mkpath(out);
        openToEveryone(folder);
        openToEveryone(out);
        const BatchOutcome outcome = r.run(folder, out);
        // Every row expects nothing written and exactly one failure, whose reason must match word
        // for word.
        EXPECT_TRUE(outcome.written.isEmpty());
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures[0].reason, r.reason);
    }
}
