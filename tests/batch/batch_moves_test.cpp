// Rename's moves and copies carry items as a move or a copy by the user would: links stay links,
// permissions and times stay, a move whose original cannot go leaves one file, not two, and a
// file already where it is asked to go stays as it is.

#include "BatchFixture.h"
#include "BatchRename.h"
#include "Unprivileged.h"

#include <QTemporaryDir>
#include <sys/stat.h>
#include <utime.h>

using namespace batchtest;

namespace {

class BatchMovesTest : public BatchWindowTest {
protected:
    // A folder on another file system than the test's home: a tmpfs, where there is one apart.
    std::unique_ptr<QTemporaryDir> otherDisk()
    {
        auto dir = std::make_unique<QTemporaryDir>("/dev/shm/tavrik-moves-XXXXXX");
        struct stat there {}, here {};
        if (!dir->isValid() || ::stat(QFile::encodeName(dir->path()).constData(), &there) != 0
            || ::stat(QFile::encodeName(home.path()).constData(), &here) != 0 || there.st_dev == here.st_dev)
            return nullptr;
        openToEveryone(dir->path());
        return dir;
    }
};

struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

QStringList allNamesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST_F(BatchMovesTest, ACrossDiskMoveOrCopyKeepsLinksModesAndTimes)
{
    const auto disk = otherDisk();
    if (!disk)
        GTEST_SKIP() << "/dev/shm is not a file system apart from the test's folder";
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "move" : "copy");
        const QString source = disk->filePath(move ? "moved" : "copied");
        const QString photo = writeImage(source + "/photo.jpg", photoPixels(1200, 900));
        const QByteArray bytes = contentOf(photo);
        ::chmod(QFile::encodeName(photo).constData(), 0640);
        const utimbuf then{978307200, 978307200};
        ::utime(QFile::encodeName(photo).constData(), &then);
        const QString link = source + "/shortcut.jpg";
        ASSERT_EQ(::symlink("photo.jpg", QFile::encodeName(link).constData()), 0);
        const QString destination = file(move ? "out-moved" : "out-copied");
        QDir().mkpath(destination);

        const BatchOutcome outcome = BatchRename::run({photo, link}, destination, {"", "", "", move});

        EXPECT_TRUE(outcome.failures.isEmpty());
        EXPECT_EQ(outcome.written, (QStringList{destination + "/photo.jpg", destination + "/shortcut.jpg"}));
        const struct stat copied = statOf(destination + "/photo.jpg");
        EXPECT_EQ(copied.st_mode & 07777, 0640u);
        EXPECT_EQ(copied.st_mtim.tv_sec, then.modtime);
        EXPECT_EQ(contentOf(destination + "/photo.jpg"), bytes);
        EXPECT_TRUE(S_ISLNK(statOf(destination + "/shortcut.jpg").st_mode)) << "a link stays a link";
        EXPECT_EQ(QFileInfo(destination + "/shortcut.jpg").symLinkTarget(), destination + "/photo.jpg");
        EXPECT_EQ(allNamesIn(destination), (QStringList{"photo.jpg", "shortcut.jpg"}));
        EXPECT_EQ(allNamesIn(source), move ? QStringList{} : (QStringList{"photo.jpg", "shortcut.jpg"}));
    }
}

TEST_F(BatchMovesTest, AnOriginalThatCannotBeRemovedIsReportedAndItsCopyTakenBack)
{
    const auto disk = otherDisk();
    if (!disk)
        GTEST_SKIP() << "/dev/shm is not a file system apart from the test's folder";
    const QString source = disk->filePath("kept");
    const QString photo = writeImage(source + "/photo.jpg", photoPixels(1200, 900));
    const QByteArray bytes = contentOf(photo);
    // Its folder can be read, not changed.
    ::chmod(QFile::encodeName(source).constData(), 0555);
    QTemporaryDir destination;
    openToEveryone(destination.path());

    BatchOutcome outcome;
    {
        const AsUnprivileged user;
        outcome = BatchRename::run({photo}, destination.path(), {"moved_", "", "", true});
    }
    ::chmod(QFile::encodeName(source).constData(), 0755);

    EXPECT_TRUE(outcome.written.isEmpty());
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].reason, "the original could not be removed: no permission to change its folder \"kept\"");
    EXPECT_EQ(allNamesIn(destination.path()), QStringList{}) << "the copy is taken back";
    EXPECT_EQ(contentOf(photo), bytes) << "the original stays";
}

TEST_F(BatchMovesTest, AMoveLeavesAFileWhereItIsAskedToGoAndALinkOfItsNameAsTheyAre)
{
    const QString photo = writeImage(file("in/photo.jpg"), photoPixels(1200, 900));
    const QByteArray bytes = contentOf(photo);

    BatchOutcome outcome = BatchRename::run({photo}, file("in"), {"", "", "", true});
    EXPECT_TRUE(outcome.failures.isEmpty());
    EXPECT_EQ(outcome.written, QStringList{photo});
    EXPECT_EQ(allNamesIn(file("in")), QStringList{"photo.jpg"}) << "no \"photo 1.jpg\"";
    EXPECT_EQ(contentOf(photo), bytes);

    // A link of the same name in the destination is a file there like any other: the moved file
    // takes a free name; neither the link nor what it points to is touched.
    const QString target = writeBytes(file("elsewhere/target.jpg"), "the link's target");
    QDir().mkpath(file("out"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(file("out/photo.jpg")).constData()), 0);
    outcome = BatchRename::run({photo}, file("out"), {"", "", "", true});
    EXPECT_EQ(outcome.written, QStringList{file("out/photo 1.jpg")});
    EXPECT_EQ(contentOf(file("out/photo 1.jpg")), bytes);
    EXPECT_EQ(QFileInfo(file("out/photo.jpg")).symLinkTarget(), target);
    EXPECT_EQ(contentOf(target), "the link's target");
}
