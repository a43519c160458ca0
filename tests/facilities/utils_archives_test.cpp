/*
 * Checks the Utils zip helpers in a fresh home folder, using the real unzip tool to see what
 * actually landed in each archive. zipPatternForName escapes the characters zip would treat as
 * wildcards. getZipArgumentsForFileOrFolderAtPath_destPath_arrOfFilePaths builds the argument
 * list, the folder to run in and the byte size for a run. The zipping calls are then checked
 * member by member. Both listing helpers wait for unzip to finish, so each check reads a complete
 * archive.
 */
#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QProcess>

namespace {

using ArchivesTest = FreshHomeTest;

// The member names of an archive, as unzip lists them.
QStringList listed(const QString& archive)
{
    QProcess unzip;
    unzip.start("unzip", {"-Z1", archive});
    // waitForFinished gives up after Qt's default 30 seconds; a timeout or a failed start returns
    // an empty list, so the comparison fails instead of the test hanging.
    if (!unzip.waitForFinished())
        return {};
    // -Z1 prints one name per line, and the trailing newline would add an empty entry, hence
    // SkipEmptyParts. Sorting makes the comparison independent of the order zip stored the members
    // in.
    QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

// The full -l listing, whose last line holds the member total; unlike listed, a failed run is not
// checked and gives whatever output arrived.
QString unzipListing(const QString& archive)
{
    QProcess unzip;
    unzip.start("unzip", {"-l", archive});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

TEST(UtilsArchives, PatternsMatchOnlyTheirName)
{
    // Each wildcard character, and the backslash itself, gets a leading backslash: a*b?.png
    // becomes a\*b\?.png, while a name without them passes unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"plain.png", "plain.png"}, {"a*b?.png", "a\\*b\\?.png"}, {"[1].png", "\\[1\\].png"}, {"back\\slash", "back\\\\slash"}};
    for (const auto& [name, pattern] : cases)
        EXPECT_EQ(Utils::zipPatternForName(name), pattern) << name;
}

TEST_F(ArchivesTest, ArgumentsDescribeTheRun)
{
    const QString items = home.filePath("items");
    writeFile(items + "/photo [1].png", QByteArray(3000, 'p'));
    writeFile(items + "/album/a.png", QByteArray(3000, 'a'));
    const QString archive = home.filePath("out/archive.zip");

    // For a folder the run starts inside that folder and includes everything with "*"; the size is
    // the folder's total.
    const QVariantMap folder = Utils::getZipArgumentsForFileOrFolderAtPath_destPath_arrOfFilePaths(items, archive, {items});
    EXPECT_EQ(folder.value("zipArgs").toStringList(), (QStringList{"-r", "-qdgds", "32K", archive, ".", "-i", "*"}));
    EXPECT_EQ(folder.value("curentDirPath").toString(), items);
    EXPECT_EQ(folder.value("byteSizeNum").toULongLong(), Utils::folderSize(items));

    // The items' folder, not the archive's, is where zip must run for the names to match.
    const QString file = items + "/photo [1].png";
    const QVariantMap one = Utils::getZipArgumentsForFileOrFolderAtPath_destPath_arrOfFilePaths(file, archive, {file});
    // The file's name enters as an escaped pattern, so only "photo [1].png" matches and not a file
    // named "photo 1.png".
    EXPECT_EQ(one.value("zipArgs").toStringList(), (QStringList{"-r", "-qdgds", "32k", archive, ".", "-i", "photo \\[1\\].png"}));
    EXPECT_EQ(one.value("curentDirPath").toString(), items);
    EXPECT_EQ(one.value("byteSizeNum").toULongLong(), Utils::fileSizeAtPath(file));

    const QVariantMap many =
        Utils::getZipArgumentsForFileOrFolderAtPath_destPath_arrOfFilePaths(file, archive, {file, items + "/album"});
    EXPECT_EQ(many.value("zipArgs").toStringList(),
              (QStringList{"-r", "-qdgds", "32k", archive, ".", "-i", "photo \\[1\\].png", "album/*"}));
    EXPECT_EQ(many.value("curentDirPath").toString(), items);
    EXPECT_EQ(many.value("byteSizeNum").toULongLong(), Utils::multipleItemsSize({file, items + "/album"}));

    // An empty item list gives an empty map rather than arguments for an empty archive.
    EXPECT_TRUE(Utils::getZipArgumentsForFileOrFolderAtPath_destPath_arrOfFilePaths(file, archive, {}).isEmpty());
}

TEST_F(ArchivesTest, RealArchivesHoldExactlyTheItems)
{
    const QString items = home.filePath("items");
    writeFile(items + "/photo [1].png", "p");
    writeFile(items + "/photo 1.png", "q");  // what an unescaped "[1]" pattern would pick instead
    writeFile(items + "/star*.png", "s");
    writeFile(items + "/album/a.png", "a");
    writeFile(items + "/album/deep/b.png", "b");
    writeFile(items + "/left out.png", "x");
    QDir().mkpath(home.filePath("out"));

    const QString multi = home.filePath("out/multi.zip");
    EXPECT_EQ(Utils::zipMultipleFiles_zipDestPath({items + "/photo [1].png", items + "/album"}, multi), multi);
    // Only the two chosen items are stored, by paths relative to their shared folder; the decoys
    // beside them stay out.
    EXPECT_EQ(listed(multi), (QStringList{"album/", "album/a.png", "album/deep/", "album/deep/b.png", "photo [1].png"}));
    // The total line counts five entries: album/, album/a.png, album/deep/, album/deep/b.png and
    // photo [1].png.
    EXPECT_TRUE(unzipListing(multi).contains(" 5 files")) << unzipListing(multi).toStdString();

    const QString single = home.filePath("out/single.zip");
    // With false the file itself is archived, and the escaped "*" keeps it to star*.png alone.
    EXPECT_EQ(Utils::zipFileORFolder_destination_isThisFolder(items + "/star*.png", single, false), single);
    EXPECT_EQ(listed(single), (QStringList{"star*.png"}));

    const QString whole = home.filePath("out/whole.zip");
    // With true the folder's contents are archived rather than the folder, so members carry no
    // album/ prefix.
    EXPECT_EQ(Utils::zipFileORFolder_destination_isThisFolder(items + "/album", whole, true), whole);
    EXPECT_EQ(listed(whole), (QStringList{"a.png", "deep/", "deep/b.png"}));

    // Failures give no archive path: nothing to add, or items in different folders.
    EXPECT_EQ(Utils::zipFile_destination(items + "/missing.png", home.filePath("out/none.zip")), "");
    writeFile(home.filePath("elsewhere.png"));
    EXPECT_EQ(Utils::zipMultipleFiles_zipDestPath({items + "/star*.png", home.filePath("elsewhere.png")},
                                                  home.filePath("out/mixed.zip")),
              "");
    // The refused run leaves no partial archive behind.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("out/mixed.zip")));
}
