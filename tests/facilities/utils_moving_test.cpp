#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QStorageInfo>

namespace {

using MovingTest = FreshHomeTest;

QStringList trashed()
{
    QStringList names = QDir(QDir::homePath() + "/.local/share/Trash/files").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

TEST_F(MovingTest, MoveReplacesWhatStandsThereAndNeverMovesOntoItself)
{
    const QString from = home.filePath("from");
    const QString to = home.filePath("to");
    writeFile(from + "/a.txt", "new a");
    writeFile(from + "/dir/inner.txt", "inner");
    writeFile(to + "/a.txt", "old a");
    writeFile(to + "/dir/stale.txt", "stale");
    writeFile(to + "/own.txt", "own");

    Utils::moveOneOrMultipleFiles_to({from + "/a.txt", from + "/dir", to + "/own.txt"}, to);
    EXPECT_EQ(contentOf(to + "/a.txt"), "new a");
    EXPECT_EQ(contentOf(to + "/dir/inner.txt"), "inner");
    EXPECT_FALSE(QFileInfo::exists(to + "/dir/stale.txt"));
    EXPECT_EQ(contentOf(to + "/own.txt"), "own");
    EXPECT_TRUE(QDir(from).isEmpty());
    // Nothing set aside is left behind.
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.txt", "dir", "own.txt"}));
}

TEST_F(MovingTest, GroupingIntoANewFolder)
{
    const QString parent = home.filePath("work");
    writeFile(parent + "/one.png");
    writeFile(parent + "/album/two.png");
    writeFile(parent + "/album/.thumbs/t.png");
    writeFile(parent + "/Group/already.txt");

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
    for (const char* name : {"../x", "a/b", "..", ".", ""}) {
        Utils::moveSelectedFilesIntoFolder_userEnteredFolderName({parent + "/three.png"}, name);
        EXPECT_TRUE(QFileInfo::exists(parent + "/three.png")) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(parent + "/a"));

    // A file standing at the name is kept, and the folder takes a free name.
    writeFile(parent + "/Loose", "file");
    Utils::moveSelectedFilesIntoFolder_userEnteredFolderName({parent + "/three.png"}, "Loose");
    EXPECT_EQ(contentOf(parent + "/Loose"), "file");
    EXPECT_TRUE(QFileInfo::exists(parent + "/Loose 1/three.png"));
}

TEST_F(MovingTest, SameNameInTheNewFolderKeepsBoth)
{
    writeFile(home.filePath("a/photo.png"), "first");
    writeFile(home.filePath("b/photo.png"), "second");
    Utils::createfolder_AndPutFilesThere(home.filePath("all"), {home.filePath("a/photo.png"), home.filePath("b/photo.png")});
    EXPECT_EQ(contentOf(home.filePath("all/photo.png")), "first");
    EXPECT_EQ(contentOf(home.filePath("all/photo 1.png")), "second");
}

TEST_F(MovingTest, TrashGoesToTheUsersTrash)
{
    writeFile(home.filePath("junk.txt"));
    writeFile(home.filePath("old/inner.txt"));
    Utils::trashFiles({home.filePath("junk.txt"), home.filePath("old"), home.filePath("missing")});
    EXPECT_FALSE(QFileInfo::exists(home.filePath("junk.txt")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("old")));
    EXPECT_EQ(trashed(), (QStringList{"junk.txt", "old"}));
}

TEST_F(MovingTest, VolumesAreMountPoints)
{
    writeFile(home.filePath("a/file"));
    QDir().mkpath(home.filePath("b"));
    EXPECT_TRUE(Utils::checkIfPathIsAVolume("/"));
    EXPECT_FALSE(Utils::checkIfVolumeIsRemovable("/"));  // the system's own disk is never ejected
    for (const QString& path : {home.path(), home.filePath("a"), home.filePath("missing")}) {
        EXPECT_FALSE(Utils::checkIfPathIsAVolume(path)) << path.toStdString();
        EXPECT_FALSE(Utils::checkIfVolumeIsRemovable(path)) << path.toStdString();
    }
    EXPECT_TRUE(Utils::checkIfMoveToSameVolume_moveDest(home.filePath("a/file"), home.filePath("b")));
    // A destination that does not exist yet lies on its existing ancestor's volume.
    EXPECT_TRUE(Utils::checkIfMoveToSameVolume_moveDest(home.filePath("a/file"), home.filePath("b/new/deeper")));
    if (QStorageInfo("/proc").rootPath() == "/proc") {
        EXPECT_FALSE(Utils::checkIfMoveToSameVolume_moveDest(home.filePath("a/file"), "/proc/self"));
    }
}
