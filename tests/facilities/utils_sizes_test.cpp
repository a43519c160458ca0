/*
 * Checks byte-count formatting and the size, count and free-space helpers of Utils against files
 * written into the fresh home of FreshHomeTest. Sizes are read back through fileSizeAtPath, so the
 * expected totals do not depend on the block size of the file system.
 */
#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QLocale>

TEST(UtilsSizes, HumanReadableSizes)
{
    // With the C locale the decimal separator is "." on every machine.
    QLocale::setDefault(QLocale::c());
    // Units step by 1000: under 1000 the text is in bytes (singular for 1) and zero is "Zero KB";
    // KB are whole numbers, so 1499 gives 1 KB and 1500 gives 2 KB; larger units show decimals, so
    // 1'250'000'000 gives 1.25 GB, while 1'999'999'999 rounds up to 2 GB.
    const std::pair<quint64, const char*> cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},  // rounds into the next unit, never "1000 KB"
        {1'500'000, "1.5 MB"},
        {2'000'000, "2 MB"},
        {1'250'000'000, "1.25 GB"},
        {1'999'999'999, "2 GB"},
        {3'000'000'000'000, "3 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Utils::getHumanReadableSizeFrom(bytes), text) << bytes;
}

using SizesTest = FreshHomeTest;

TEST_F(SizesTest, SizesAndCountsOfFilesAndFolders)
{
    const QString folder = home.filePath("items");
    writeFile(folder + "/a.bin", QByteArray(10'000, 'a'));
    writeFile(folder + "/sub/b.bin", QByteArray(70'000, 'b'));
    writeFile(folder + "/.hidden.bin", QByteArray(50'000, 'h'));
    writeFile(folder + "/.cache/c.bin", QByteArray(50'000, 'c'));
    const QString single = home.filePath("single.bin");
    writeFile(single, QByteArray(5000, 's'));

    const quint64 a = Utils::fileSizeAtPath(folder + "/a.bin");
    const quint64 b = Utils::fileSizeAtPath(folder + "/sub/b.bin");
    // Allocated size in whole blocks, so at least the number of bytes written but not exactly that
    // number.
    EXPECT_GE(a, 10'000u);  // allocated, so whole blocks
    EXPECT_GE(b, 70'000u);
    EXPECT_EQ(Utils::fileSizeAtPath(home.filePath("missing")), 0u);
    // A folder passed here counts as 0; folderSize is the call that adds up its contents.
    EXPECT_EQ(Utils::fileSizeAtPath(folder), 0u);
    // Hidden files and everything in hidden folders stay out.
    EXPECT_EQ(Utils::folderSize(folder), a + b);
    EXPECT_EQ(Utils::multipleItemsSize({folder, single}), a + b + Utils::fileSizeAtPath(single));
    EXPECT_EQ(Utils::multipleItemsSize({}), 0u);

    // An empty list gives "n/a" rather than a zero size.
    EXPECT_EQ(Utils::getTheSizeOfItemsInArr({}), "n/a");
    EXPECT_EQ(Utils::getTheSizeOfItemsInArr({folder}), Utils::getHumanReadableSizeFrom(a + b));
    EXPECT_EQ(Utils::getTheSizeOfItemsInArr({single}), Utils::getHumanReadableSizeFrom(Utils::fileSizeAtPath(single)));

    // Counts take hidden items and folders too: a.bin, sub, sub/b.bin, .hidden.bin, .cache, .cache/c.bin.
    EXPECT_EQ(Utils::getNumberOfFilesInFolder(folder), 6u);
    EXPECT_EQ(Utils::getNumberOfFilesInFolder(home.filePath("missing")), 0u);
    // The folder's 6 entries, plus one for the folder itself and one for single.bin, make 8.
    EXPECT_EQ(Utils::getNumberOfFilesInArrPlusSubDir({folder, single}), 8u);

    EXPECT_TRUE(Utils::checkIfTheresEnoughSpaceForNumberOfBytes_OfFileSystemForPath(1, home.path()));
    // No file system has the largest quint64 free, and a path that does not exist gives false.
    EXPECT_FALSE(Utils::checkIfTheresEnoughSpaceForNumberOfBytes_OfFileSystemForPath(
        std::numeric_limits<quint64>::max(), home.path()));
    EXPECT_FALSE(Utils::checkIfTheresEnoughSpaceForNumberOfBytes_OfFileSystemForPath(1, home.filePath("missing")));
}
