/*
 * Tests writing dropped text to its temporary file and copying a text file's contents to the Qt
 * clipboard, with every file kept inside the fresh home of FreshHomeTest.
 */
#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QClipboard>
#include <QGuiApplication>

using TextFilesTest = FreshHomeTest;

TEST_F(TextFilesTest, DroppedTextGoesToTheClipboardThroughItsFile)
{
    const QString text = QString::fromUtf8("first line\nzweite Zeile — ü");
    // The text goes to the file at pathToTempDroppedStr as UTF-8, and the call reports success.
    ASSERT_TRUE(Utils::createTXTfileFromString(text));
    EXPECT_EQ(contentOf(Utils::pathToTempDroppedStr()), text.toUtf8());
    Utils::copyTXTfileContentsToClipboardFromPath(Utils::pathToTempDroppedStr());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);

    // Not UTF-8: read byte for byte rather than lost.
    writeFile(home.filePath("latin1.txt"), "caf\xe9");
    // 0xE9 is not valid UTF-8 on its own, so the bytes are read as Latin-1 and it becomes "é".
    Utils::copyTXTfileContentsToClipboardFromPath(home.filePath("latin1.txt"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("café"));
}

TEST_F(TextFilesTest, UnreadableFileLeavesTheClipboardAlone)
{
    QGuiApplication::clipboard()->setText("keep me");
    // A file that cannot be opened changes nothing, so text set earlier survives.
    Utils::copyTXTfileContentsToClipboardFromPath(home.filePath("missing.txt"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "keep me");
}

TEST_F(TextFilesTest, WriteFailureIsReported)
{
    // A folder where the text file should go cannot be replaced by it.
    QDir().mkpath(Utils::pathToTempDroppedStr());
    // The file cannot be written over the folder at its path, so the call returns false.
    EXPECT_FALSE(Utils::createTXTfileFromString("text"));
}
