/*
 * Exercises the move, grouping, trash and volume helpers in Utils on real files under a fresh test
 * home. The helpers read raw lstat data and set times without following links, so metadata can be
 * compared exactly before and after a move. MoveAcrossDisksTest keeps its source on a memory file
 * system and skips when that shares a device with the home, so the copy across devices is what
 * runs; its album fixture covers modes, links and times. The other tests cover replacing what
 * stands at a destination, refusing moves onto the item itself, choosing free names for new
 * folders, and the user's trash folder.
 */
#include "Log.h"
#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QStorageInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using MovingTest = FreshHomeTest;

// Lists the trash files folder under QDir::homePath, hidden entries included, and sorts the names
// so comparisons do not depend on directory order.
QStringList trashed()
{
    QStringList names = QDir(QDir::homePath() + "/.local/share/Trash/files").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

struct stat itemInfo(const QString& path)
{
    // The struct is zero-initialised, so a failed lstat gives all-zero fields; lstat describes a
    // link itself rather than its target.
    struct stat info {};
    lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Sets an item's access and modification times without following a link.
void setTimes(const QString& path, time_t atime, time_t mtime)
{
    // The modification time carries 123456 microseconds, so the nanosecond checks catch a copy
    // that keeps only whole seconds.
    const timeval times[2] = {{atime, 0}, {mtime, 123456}};
    ASSERT_EQ(lutimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

// A folder on a memory file system, which is never the test home's disk.
class MoveAcrossDisksTest : public MovingTest {
protected:
    // QTemporaryDir replaces the X's with a unique suffix and removes the folder when the fixture
    // is destroyed.
    QTemporaryDir memory{"/dev/shm/tavrik-move-XXXXXX"};

    void SetUp() override
    {
        // The same st_dev means a move would be a plain rename within one file system, so the
        // copying path would go untested; an invalid folder skips too.
        if (!memory.isValid() || itemInfo(memory.path()).st_dev == itemInfo(home.path()).st_dev)
            GTEST_SKIP() << "no second file system at /dev/shm";
    }

    // album/ holding a private folder, a read-only and an executable file, a relative and an
    // absolute link, all with old times.
    QString makeAlbum()
    {
        const QString album = memory.filePath("album");
        writeFile(album + "/private/secret.txt", "secret");
        writeFile(album + "/readonly.txt", "keep");
        writeFile(album + "/run.sh", "#!/bin/sh");
        // The absolute link points back into the test home, so after the move it must still reach
        // a file on the other file system.
        writeFile(home.filePath("elsewhere.txt"), "elsewhere");
        EXPECT_TRUE(QFile::link("private/secret.txt", album + "/relative"));
        EXPECT_TRUE(QFile::link(home.filePath("elsewhere.txt"), album + "/absolute"));
        chmod(QFile::encodeName(album + "/private").constData(), 0700);
        chmod(QFile::encodeName(album + "/readonly.txt").constData(), 0444);
        chmod(QFile::encodeName(album + "/run.sh").constData(), 0755);
        chmod(QFile::encodeName(album).constData(), 0750);
        // Each item gets a modification time one day later than the one before, with access an
        // hour earlier; the first, secret.txt, gets 1000086400 and 1000082800. Folders come after
        // their contents and the album itself comes last, so nothing later in the loop changes
        // their times.
        time_t when = 1000000000;
        for (const char* item : {"/private/secret.txt", "/private", "/readonly.txt", "/run.sh", "/relative",
                                 "/absolute", ""}) {
            when += 86400;
            setTimes(album + item, when - 3600, when);
        }
        return album;
    }
};

} // namespace

TEST_F(MoveAcrossDisksTest, AMovedTreeKeepsModesTimesAndLinkTexts)
{
    const QString album = makeAlbum();
    const char* items[] = {"", "/private", "/private/secret.txt", "/readonly.txt", "/run.sh", "/relative", "/absolute"};
    // Keyed by path relative to the album; "" stands for the album folder itself.
    std::map<std::string, struct stat> before;
    for (const char* item : items)
        before[item] = itemInfo(album + item);

    // The album lives on the memory file system and the home does not, so this move must copy and
    // then delete.
    Utils::moveOneOrMultipleFiles_to({album}, home.path());
    const QString moved = home.filePath("album");
    EXPECT_FALSE(QFileInfo::exists(album));
    for (const char* item : items) {
        SCOPED_TRACE(item);
        const struct stat was = before[item], is = itemInfo(moved + item);
        EXPECT_EQ(is.st_mode, was.st_mode);
        EXPECT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
        EXPECT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
        // Access time is compared only in seconds.
        EXPECT_EQ(is.st_atim.tv_sec, was.st_atim.tv_sec);
    }
    // The relative link keeps its text, so it resolves inside the moved tree; symLinkTarget
    // returns the resolved absolute path.
    EXPECT_EQ(QFile::symLinkTarget(moved + "/relative"), moved + "/private/secret.txt");
    EXPECT_EQ(contentOf(moved + "/relative"), "secret");
    EXPECT_EQ(QFileInfo(moved + "/absolute").symLinkTarget(), home.filePath("elsewhere.txt"));
    EXPECT_EQ(contentOf(moved + "/readonly.txt"), "keep");

    // A link alone keeps its own target text too.
    writeFile(memory.filePath("photo.jpg"), "jpeg");
    ASSERT_TRUE(QFile::link("photo.jpg", memory.filePath("shortcut")));
    Utils::moveOneOrMultipleFiles_to({memory.filePath("shortcut")}, home.path());
    char target[64] = {};
    // readlink adds no terminator, hence the zeroed buffer and the size minus one; 9 is the length
    // of "photo.jpg".
    ASSERT_EQ(readlink(QFile::encodeName(home.filePath("shortcut")).constData(), target, sizeof target - 1), 9);
    EXPECT_STREQ(target, "photo.jpg");
    // isSymLink is false for a path that no longer exists, which shows the source link is gone.
    EXPECT_FALSE(QFileInfo(memory.filePath("shortcut")).isSymLink());
}

TEST_F(MoveAcrossDisksTest, AFailedCopyLeavesTheSourceWholeAndNoHalfCopy)
{
    std::vector<std::string> log;
    setLogSink([&](const std::string& line) { log.push_back(line); });
    const QString album = makeAlbum();
    // A pipe is no file that can be copied: the move stops half-way.
    ASSERT_EQ(mkfifo(QFile::encodeName(album + "/private/pipe").constData(), 0600), 0);
    // An album already stands in target, so the first move must first set that one aside in order
    // to replace it.
    writeFile(home.filePath("target/album/old.txt"), "old");

    // One destination already holds an album and the other holds nothing, so the failure is
    // checked on both paths.
    for (const QString& to : {home.filePath("target"), home.path()}) {
        Utils::moveOneOrMultipleFiles_to({album}, to);
        EXPECT_EQ(contentOf(album + "/private/secret.txt"), "secret");
        EXPECT_TRUE(QFileInfo(album + "/relative").isSymLink());
        // The mask 07777 strips the file-type bits, leaving only the permission bits to compare.
        EXPECT_EQ(itemInfo(album + "/private").st_mode & 07777, 0700u);
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find("errorMovingFile>>could not copy"), std::string::npos) << log.back();
    }
    // What stood at the destination is given back; nothing half-copied is left.
    EXPECT_EQ(contentOf(home.filePath("target/album/old.txt")), "old");
    // Only "album" remains in target, so no set-aside or partly copied name is left beside it.
    EXPECT_EQ(QDir(home.filePath("target")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"album"});
    EXPECT_FALSE(QFileInfo::exists(home.filePath("album")));
    setLogSink({});
}

TEST_F(MovingTest, MoveReplacesWhatStandsThereAndNeverMovesOntoItself)
{
    const QString from = home.filePath("from");
    const QString to = home.filePath("to");
    writeFile(from + "/a.txt", "new a");
    writeFile(from + "/dir/inner.txt", "inner");
    writeFile(to + "/a.txt", "old a");
    writeFile(to + "/dir/stale.txt", "stale");
    writeFile(to + "/own.txt", "own");

    // own.txt already lies in the destination, so it is left alone rather than moved onto itself.
    Utils::moveOneOrMultipleFiles_to({from + "/a.txt", from + "/dir", to + "/own.txt"}, to);
    EXPECT_EQ(contentOf(to + "/a.txt"), "new a");
    EXPECT_EQ(contentOf(to + "/dir/inner.txt"), "inner");
    // The folder replaces the old one as a whole instead of merging with it, so stale.txt
    // disappears.
    EXPECT_FALSE(QFileInfo::exists(to + "/dir/stale.txt"));
    EXPECT_EQ(contentOf(to + "/own.txt"), "own");
    EXPECT_TRUE(QDir(from).isEmpty());
    // Nothing set aside is left behind.
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.txt", "dir", "own.txt"}));
}

TEST_F(MovingTest, ALinkAtTheDestinationIsReplacedByTheItemItPointsTo)
{
    const QString from = home.filePath("from");
    const QString to = home.filePath("to");
    writeFile(from + "/photo.png", "pixels");
    writeFile(to + "/keep");
    // The item standing at the destination is a link to the very file being moved.
    ASSERT_TRUE(QFile::link(from + "/photo.png", to + "/photo.png"));
    // The destination folder reached through a link to the source folder is the same place.
    ASSERT_TRUE(QFile::link(from, home.filePath("alias")));

    // alias resolves to from, so the destination is the source's own folder and nothing moves.
    Utils::moveOneOrMultipleFiles_to({from + "/photo.png"}, home.filePath("alias"));
    EXPECT_EQ(contentOf(from + "/photo.png"), "pixels");
    // Moving to "to" replaces the link with the real file, even though the link pointed at the
    // source.
    Utils::moveOneOrMultipleFiles_to({from + "/photo.png"}, to);
    EXPECT_FALSE(QFileInfo(to + "/photo.png").isSymLink());
    EXPECT_EQ(contentOf(to + "/photo.png"), "pixels");
    EXPECT_FALSE(QFileInfo::exists(from + "/photo.png"));
}

TEST_F(MovingTest, GroupingIntoANewFolder)
{
    const QString parent = home.filePath("work");
    writeFile(parent + "/one.png");
    writeFile(parent + "/album/two.png");
    writeFile(parent + "/album/.thumbs/t.png");
    writeFile(parent + "/Group/already.txt");

    // "Group" is taken, so the items go into "Group 1", as the expectations below show.
    Utils::moveSelectedFilesIntoFolder_userEnteredFolderName({parent + "/one.png", parent + "/album"}, "Group");
    // "Group" is taken, so the items go into a free name beside it, hidden items included.
    EXPECT_TRUE(QFileInfo::exists(parent + "/Group 1/one.png"));
    EXPECT_TRUE(QFileInfo::exists(parent + "/Group 1/album/two.png"));
    EXPECT_TRUE(QFileInfo::exists(parent + "/Group 1/album/.thumbs/t.png"));
    EXPECT_FALSE(QFileInfo::exists(parent + "/one.png"));
    EXPECT_FALSE(QFileInfo::exists(parent + "/album"));
    EXPECT_TRUE(QFileInfo::exists(parent + "/Group/already.txt"));

    // Names that leave the parent folder, or are no names at all, are refused.
    writeFile(parent + "/three.png");
    // Each name either climbs out of the parent, has a separator, or is ".", ".." or empty.
    for (const char* name : {"../x", "a/b", "..", ".", ""}) {
        Utils::moveSelectedFilesIntoFolder_userEnteredFolderName({parent + "/three.png"}, name);
        EXPECT_TRUE(QFileInfo::exists(parent + "/three.png")) << name;
    }
    // Besides three.png staying put, no folder named "x" or "a" was created anywhere.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(parent + "/a"));

    // A file standing at the name is kept, and the folder takes a free name.
    writeFile(parent + "/Loose", "file");
    // A file named "Loose" also counts as taken, so the folder becomes "Loose 1".
    Utils::moveSelectedFilesIntoFolder_userEnteredFolderName({parent + "/three.png"}, "Loose");
    EXPECT_EQ(contentOf(parent + "/Loose"), "file");
    EXPECT_TRUE(QFileInfo::exists(parent + "/Loose 1/three.png"));
}

TEST_F(MovingTest, SameNameInTheNewFolderKeepsBoth)
{
    writeFile(home.filePath("a/photo.png"), "first");
    writeFile(home.filePath("b/photo.png"), "second");
    // Files go in list order: the first keeps its name and the second gets " 1" before its
    // extension.
    Utils::createfolder_AndPutFilesThere(home.filePath("all"), {home.filePath("a/photo.png"), home.filePath("b/photo.png")});
    EXPECT_EQ(contentOf(home.filePath("all/photo.png")), "first");
    EXPECT_EQ(contentOf(home.filePath("all/photo 1.png")), "second");
}

TEST_F(MovingTest, TrashGoesToTheUsersTrash)
{
    writeFile(home.filePath("junk.txt"));
    writeFile(home.filePath("old/inner.txt"));
    // The missing path is passed over and the other two items still go to the trash.
    Utils::trashFiles({home.filePath("junk.txt"), home.filePath("old"), home.filePath("missing")});
    EXPECT_FALSE(QFileInfo::exists(home.filePath("junk.txt")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("old")));
    EXPECT_EQ(trashed(), (QStringList{"junk.txt", "old"}));
}

TEST_F(MovingTest, VolumesAreMountPoints)
{
    writeFile(home.filePath("a/file"));
    QDir().mkpath(home.filePath("b"));
    // "/" is a mount point, while the home, a folder inside it and a missing path are not.
    EXPECT_TRUE(Utils::checkIfPathIsAVolume("/"));
    EXPECT_FALSE(Utils::checkIfVolumeIsRemovable("/"));  // the system's own disk is never ejected
    for (const QString& path : {home.path(), home.filePath("a"), home.filePath("missing")}) {
        EXPECT_FALSE(Utils::checkIfPathIsAVolume(path)) << path.toStdString();
        EXPECT_FALSE(Utils::checkIfVolumeIsRemovable(path)) << path.toStdString();
    }
    // Both items lie under the test home, so they are on the same volume.
    EXPECT_TRUE(Utils::checkIfMoveToSameVolume_moveDest(home.filePath("a/file"), home.filePath("b")));
    // A destination that does not exist yet lies on its existing ancestor's volume.
    EXPECT_TRUE(Utils::checkIfMoveToSameVolume_moveDest(home.filePath("a/file"), home.filePath("b/new/deeper")));
    // This runs only when /proc is its own mount, since only then is it a different volume from
    // the home.
    if (QStorageInfo("/proc").rootPath() == "/proc") {
        EXPECT_FALSE(Utils::checkIfMoveToSameVolume_moveDest(home.filePath("a/file"), "/proc/self"));
    }
}
