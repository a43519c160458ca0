/*
 * Checks the Utils folder and path helpers inside a fresh home. It covers naming new items without
 * clashes, making the output folder, recognising the Library folder, where the open and save
 * panels start, scratch files in the work folder, and moving a finished file through the save
 * panel. Panels and alerts come from scripted presenters that record what they were shown and
 * answer as told. Each test that installs one resets the shared presenter to null at its end.
 * Panel folders are kept in Defaults under lastSavePaneUrlKEY and lastOpenPaneUrlKEY.
 */
#include "Defaults.h"
#include "Log.h"
#include "PropertyList.h"
#include "ScriptedSavePanel.h"
#include "ScriptedAlerts.h"
#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <unistd.h>

namespace {

std::shared_ptr<Image> smallImage()
{
    // An 8×6 image with four bands of zeros, small enough to save quickly in any format, wrapped
    // as an Image holding one Bitmap of the same size.
    vips::VImage pixels = vips::VImage::black(8, 6, vips::VImage::option()->set("bands", 4));
    return std::make_shared<Image>(Size{8, 6}, std::vector{std::make_shared<Bitmap>(pixels, Size{8, 6})});
}

using FoldersTest = FreshHomeTest;

} // namespace

TEST_F(FoldersTest, FreeNameRule)
{
    const QString folder = home.path();
    writeFile(folder + "/photo.png");
    writeFile(folder + "/photo 1.png");
    // photo.png and photo 1.png are taken, so numbering continues at 2; another extension or none
    // is free because only the exact name clashes.
    EXPECT_EQ(Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, "photo", "png"), "photo 2.png");
    EXPECT_EQ(Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, "photo", "jpg"), "photo.jpg");
    EXPECT_EQ(Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, "photo", ""), "photo");

    QDir(folder).mkdir("photo");
    // A folder takes a name just as a file does, so the bare name moves on to photo 1.
    EXPECT_EQ(Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, "photo", ""), "photo 1");
    // The link's target does not exist, yet the link's own name still counts as taken.
    QFile::link(folder + "/nowhere", folder + "/photo 1");
    EXPECT_EQ(Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, "photo", ""), "photo 2")
        << "a dangling link still takes the name";
}

TEST_F(FoldersTest, OutputFolderIsMadeOnDemandWithPicturesAndAFileCountsAsPresent)
{
    // The path is only computed here; nothing is created until
    // createTavrikFolderInsidePicturesIfNeeded makes Pictures and the folder inside it.
    const QString output = Utils::tavrikFolderInsidePictures();
    EXPECT_EQ(output, Utils::getPicturesFolderPath() + "/Tavrik");
    EXPECT_FALSE(QFileInfo::exists(Utils::getPicturesFolderPath())) << "a fresh account has no Pictures yet";
    Utils::createTavrikFolderInsidePicturesIfNeeded();
    EXPECT_TRUE(QFileInfo(output).isDir());

    QDir(output).removeRecursively();
    // A regular file at that path is returned as the folder, and neither call replaces it.
    writeFile(output, "a regular file");
    EXPECT_EQ(Utils::createFolderAtPath(output), output);
    Utils::createTavrikFolderInsidePicturesIfNeeded();
    EXPECT_TRUE(QFileInfo(output).isFile());
}

TEST_F(FoldersTest, FolderCreationVariants)
{
    std::vector<std::string> lines;
    // Lines are collected so the failure message can be compared exactly; the sink is cleared
    // right after, so later calls add nothing.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    const QString nested = home.filePath("a/b");
    // createFolderAtPath makes one level only, so a missing parent makes it fail and log.
    EXPECT_TRUE(Utils::createFolderAtPath(nested).isEmpty()) << "no intermediate folders";
    setLogSink({});
    EXPECT_EQ(lines, std::vector<std::string>{("Error: Create folder failed " + nested).toStdString()});

    // createNewFolderAtPath succeeds only when the folder is new and returns empty if it already
    // exists.
    EXPECT_EQ(Utils::createNewFolderAtPath(home.filePath("a")), home.filePath("a"));
    EXPECT_TRUE(Utils::createNewFolderAtPath(home.filePath("a")).isEmpty()) << "already there";

    // createfolderAtPath, with a lower-case f, makes every missing level.
    Utils::createfolderAtPath(home.filePath("x/y/z"));
    EXPECT_TRUE(Utils::isThisAFolderHere(home.filePath("x/y/z")));

    // Under a file nothing can be made; the user is told on the main queue.
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    writeFile(home.filePath("file"));
    Utils::createfolderAtPath(home.filePath("file/sub"));
    // Empty right after the call shows the alert is queued; qWaitFor then runs the event loop for
    // up to 2 seconds until it appears.
    EXPECT_TRUE(alerts.shown.isEmpty()) << "not from inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 2000));
    AlertPresenter::setShared(nullptr);
    EXPECT_FALSE(Utils::isThisAFolderHere(home.filePath("missing")));
}

TEST_F(FoldersTest, LibraryFolderIsAWholePathComponent)
{
    const QString homePath = Utils::checkAndReturnHomeFolderPath();
    EXPECT_EQ(homePath, home.path());
    // Library must be the whole first component under home: Library itself and anything below it
    // count, while LibraryOld and a Library elsewhere do not.
    EXPECT_TRUE(Utils::checkIfFileIsFromLibraryFolder(homePath + "/Library/Caches/x.png"));
    EXPECT_TRUE(Utils::checkIfFileIsFromLibraryFolder(homePath + "/Library"));
    EXPECT_FALSE(Utils::checkIfFileIsFromLibraryFolder(homePath + "/LibraryOld/x.png"));
    EXPECT_FALSE(Utils::checkIfFileIsFromLibraryFolder("/elsewhere/Library/x.png"));

    QDir().mkpath(homePath + "/Library/Mail");
    writeFile(homePath + "/Library/Mail/a.png");
    EXPECT_TRUE(Utils::isFolderFromLibraryFolder(homePath + "/Library/Mail"));
    // A file inside the Library folder is not accepted as a folder.
    EXPECT_FALSE(Utils::isFolderFromLibraryFolder(homePath + "/Library/Mail/a.png"));
}

TEST_F(FoldersTest, SmallAnswers)
{
    // Only a one-item list gives a path; none or several give n/a.
    EXPECT_EQ(Utils::getFilePathOfCurFile({}), "n/a");
    EXPECT_EQ(Utils::getFilePathOfCurFile({"/a.png", "/b.png"}), "n/a");
    EXPECT_EQ(Utils::getFilePathOfCurFile({"/a.png"}), "/a.png");
    EXPECT_EQ(Utils::getDocumentsFodlerPath(), home.path() + "/Documents");
    // A leading dot marks an item as invisible.
    EXPECT_TRUE(Utils::isFileOrFolderInVisible(home.filePath(".cache")));
    EXPECT_FALSE(Utils::isFileOrFolderInVisible(home.filePath("photo.png")));
}

TEST_F(FoldersTest, PresetFileIsMadeOnAFreshAccountAndAnExistingOneIsLeftAlone)
{
    // Asking for the path creates the file on a fresh account, holding the one-item list "select
    // size".
    const QString path = Utils::cropFramesPlistPath();
    EXPECT_EQ(path, Utils::applicationSupportFolder() + "/userCropFrms.plist");
    EXPECT_EQ(readPropertyList(path), QVariant(QVariantList{"select size"}));

    // An existing file, even one that does not parse, is returned as is and not rewritten.
    writeFile(path, "damaged <plist");
    EXPECT_EQ(Utils::cropFramesPlistPath(), path);
    EXPECT_EQ(contentOf(path), "damaged <plist");
}

// A panel told to open in a folder that is not there opens in its parent with the missing name
// filled in, and chooses nothing until another is typed: the panels open in the remembered
// folder, else the Desktop, else the home folder, whichever is there first.
TEST_F(FoldersTest, PanelFoldersAreTheRememberedOneTheDesktopOrTheHome)
{
    const QString desktop = Utils::getDesktopFolderPath();
    ASSERT_FALSE(desktop.isEmpty());
    const QString remembered = home.filePath("saved");
    // A null stored value means nothing is written, while an empty string is written and still
    // falls back like a missing folder.
    const struct {
        const char* what;
        bool desktopThere;
        QString stored;
        bool storedThere;
        QString opensIn;
    } cases[] = {
        {"nothing remembered, no Desktop", false, {}, false, home.path()},
        {"nothing remembered", true, {}, false, desktop},
        {"an empty value", true, "", false, desktop},
        {"a remembered folder", true, remembered, true, remembered},
        {"a remembered folder since removed", true, remembered, false, desktop},
        {"a remembered folder since removed, no Desktop", false, remembered, false, home.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts clean, with both folders removed and both keys cleared, and then
        // recreates only what it names.
        QDir(desktop).removeRecursively();
        QDir(remembered).removeRecursively();
        if (c.desktopThere)
            QDir().mkpath(desktop);
        if (c.storedThere)
            QDir().mkpath(remembered);
        Defaults::standard().removeValue("lastSavePaneUrlKEY");
        Defaults::standard().removeValue("lastOpenPaneUrlKEY");
        if (!c.stored.isNull()) {
            Utils::overWriteSavePanelLastSaveURL(c.stored);
            Utils::overWriteOpenPanelLastSaveURL(c.stored);
        }
        // Both panels follow the same rule, so each case checks both.
        EXPECT_EQ(Utils::getSavePanelURL(), QUrl::fromLocalFile(c.opensIn));
        EXPECT_EQ(Utils::getOpenPanelURL(), QUrl::fromLocalFile(c.opensIn));
    }

    // Each panel remembers its own folder.
    QDir().mkpath(desktop);
    QDir().mkpath(remembered);
    // Only the save key is set, and the open panel still falls back to the Desktop, so each key is
    // read on its own.
    Utils::overWriteSavePanelLastSaveURL(remembered);
    Defaults::standard().removeValue("lastOpenPaneUrlKEY");
    EXPECT_EQ(Utils::getOpenPanelURL(), QUrl::fromLocalFile(desktop));
    // The value is stored as given even though that folder was never made.
    Utils::overWriteOpenPanelLastSaveURL(home.filePath("opened"));
    EXPECT_EQ(Defaults::standard().stringForKey("lastOpenPaneUrlKEY"), home.filePath("opened"));

    // The Desktop is the one the user's XDG folders name.
    writeFile(home.filePath(".config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    // With no remembered folder, the save panel opens in the Desktop named by the XDG file, with
    // $HOME standing for the test home.
    QDir().mkpath(home.filePath("Schreibtisch"));
    Defaults::standard().removeValue("lastSavePaneUrlKEY");
    EXPECT_EQ(Utils::getSavePanelURL(), QUrl::fromLocalFile(home.filePath("Schreibtisch")));
}

TEST_F(FoldersTest, ScratchFilesAreWrittenInTheWorkFolder)
{
    // Returns the work folder, making it if needed; the path helpers below all build on it.
    const QString work = Utils::createTempFileOperationsFolderIfneeded();
    EXPECT_EQ(Utils::pathForEditedImgToShare("edit.png"), work + "/edit.png");
    EXPECT_EQ(Utils::pathToTempDroppedStr(), work + "/_tempDroppedStr.txt");

    // A null image saves nothing and gives an empty path.
    EXPECT_TRUE(Utils::saveImgToTempFolder_imName(nullptr, "x.png").isEmpty());
    const QString saved = Utils::saveImgToTempFolder_imName(smallImage(), "copy.jpg");
    EXPECT_EQ(saved, work + "/copy.jpg");
    // The type follows the .jpg name, and the saved image keeps its 8×6 size.
    EXPECT_EQ(Utils::getImageFileTypeFromPath(saved), BitmapFileType::JPEG);
    EXPECT_EQ(Utils::imgDimenssionsWithImageIOFromPath(saved), (Size{8, 6}));

    // Before any drop the lookup gives the bare base name; after a save it carries the extension.
    EXPECT_EQ(Utils::pathDroppedImageInTempFodler(), work + "/_tempDroppedImage");
    EXPECT_TRUE(Utils::saveDroppedImageToTempFolder_withExtension(smallImage(), "png"));
    EXPECT_EQ(Utils::pathDroppedImageInTempFodler(), work + "/_tempDroppedImage.png");
    EXPECT_EQ(Utils::getImageFileTypeFromPath(work + "/_tempDroppedImage.png"), BitmapFileType::PNG);
}

TEST_F(FoldersTest, ANewDroppedImageReplacesTheOneBefore)
{
    const QString work = Utils::createTempFileOperationsFolderIfneeded();
    ASSERT_TRUE(Utils::saveDroppedImageToTempFolder_withExtension(smallImage(), "png"));
    // Saving a jpg removes the earlier png, so only one dropped image stays in the folder.
    ASSERT_TRUE(Utils::saveDroppedImageToTempFolder_withExtension(smallImage(), "jpg"));
    EXPECT_EQ(Utils::pathDroppedImageInTempFodler(), work + "/_tempDroppedImage.jpg");
    EXPECT_EQ(Utils::getImageFileTypeFromPath(work + "/_tempDroppedImage.jpg"), BitmapFileType::JPEG);
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"_tempDroppedImage.jpg"});

    // Of two left behind, the lookup gives the newer.
    writeFile(work + "/_tempDroppedImage.tif");
    QFile older(work + "/_tempDroppedImage.tif");
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    // The tif's modification time is set a day back, so the jpg is strictly newer.
    ASSERT_TRUE(older.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    EXPECT_EQ(Utils::pathDroppedImageInTempFodler(), work + "/_tempDroppedImage.jpg");
}

TEST_F(FoldersTest, AFailedScratchWriteIsReported)
{
    // A file standing where the work folder should be counts as the folder, so every write fails.
    const QString work = Utils::applicationSupportFolder() + "/QZTempOperations";
    writeFile(work, "not a folder");
    EXPECT_TRUE(Utils::saveImgToTempFolder_imName(smallImage(), "copy.png").isEmpty());
    EXPECT_FALSE(Utils::saveDroppedImageToTempFolder_withExtension(smallImage(), "png"));
    EXPECT_FALSE(Utils::saveDroppedImageToTempFolder_withExtension(nullptr, "png"));
    // The blocking file keeps its content, so nothing wrote over it.
    EXPECT_EQ(contentOf(work), "not a folder");
}

TEST_F(FoldersTest, WithoutAWorkFolderNothingIsWrittenAnywhere)
{
    // A file where the Application Support folder should be: no work folder can be made.
    writeFile(Utils::applicationSupportFolder(), "blocks the folder");
    // Each path helper returns empty rather than a path into a folder that cannot be made.
    EXPECT_TRUE(Utils::pathForEditedImgToShare("edit.png").isEmpty());
    EXPECT_TRUE(Utils::pathToTempDroppedStr().isEmpty());
    EXPECT_TRUE(Utils::pathDroppedImageInTempFodler().isEmpty());
    EXPECT_TRUE(Utils::saveImgToTempFolder_imName(smallImage(), "edit.png").isEmpty());
    EXPECT_FALSE(Utils::saveDroppedImageToTempFolder_withExtension(smallImage(), "png"));
}

TEST_F(FoldersTest, SavePanelMovesTheFinishedFile)
{
    // Both presenters are installed before the first call, so the panel's settings and any alert
    // are recorded.
    ScriptedSavePanel::Record& panel = ScriptedSavePanel::install();
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    const QString source = home.filePath("work/finished.jpg");
    writeFile(source, "jpeg bytes");

    // Cancelled: nothing moves and nothing is remembered.
    Utils::openSavePanelWithCurrentFilePath_allowedFileType_defFileName(source, "img", "holiday.jpg");
    ASSERT_EQ(panel.shown.size(), 1);
    // The "img" type narrows the panel to jpg; the name field takes the given default, and the
    // folder follows the fallback rule.
    EXPECT_EQ(panel.shown[0].allowedFileTypes, QStringList{"jpg"});
    EXPECT_EQ(panel.shown[0].nameFieldValue, "holiday.jpg");
    EXPECT_EQ(panel.shown[0].directory, home.path()) << "no Desktop folder in a fresh home";
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_FALSE(Defaults::standard().contains("lastSavePaneUrlKEY"));

    // Confirmed: the file moves and its folder is remembered.
    QDir().mkpath(home.filePath("out"));
    // Setting answer makes each later panel confirm that path.
    panel.answer = home.filePath("out/holiday.jpg");
    Utils::openSavePanelWithCurrentFilePath_allowedFileType_defFileName(source, "img", "holiday.jpg");
    EXPECT_EQ(contentOf(home.filePath("out/holiday.jpg")), "jpeg bytes");
    EXPECT_FALSE(QFileInfo::exists(source));
    // The remembered folder is the destination's parent, out.
    EXPECT_EQ(Utils::getSavePanelURL(), QUrl::fromLocalFile(home.filePath("out")));
    EXPECT_TRUE(alerts.shown.isEmpty());

    // A destination that cannot be written keeps the source and tells the user.
    writeFile(source, "jpeg bytes");
    // Its folder does not exist, so the move cannot succeed.
    panel.answer = home.filePath("no/such/folder/holiday.jpg");
    Utils::openSavePanelWithCurrentFilePath_allowedFileType_defFileName(source, "zip", "holiday.zip");
    EXPECT_EQ(panel.shown.last().allowedFileTypes, QStringList{"zip"});
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_EQ(alerts.shown.size(), 1);

    // Choosing the file itself, under its name or another that leads to it, must not delete it.
    QByteArray photo(3 << 20, '\0');
    // Three MiB of varied bytes, each i*7919 mod 251 (i = 1 gives 138), so a truncated or partly
    // overwritten file cannot compare equal.
    for (qsizetype i = 0; i < photo.size(); ++i)
        photo[i] = char(i * 7919 % 251);
    writeFile(source, photo);
    ASSERT_TRUE(QFile::link(source, home.filePath("out/symbolic.jpg")));
    // A hard link is a second name for the same file, which comparing path strings would not
    // reveal.
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(home.filePath("out/hard.jpg")).constData()), 0);
    for (const QString& itself : {source, home.filePath("out/symbolic.jpg"), home.filePath("out/hard.jpg")}) {
        SCOPED_TRACE(itself.toStdString());
        panel.answer = itself;
        Utils::openSavePanelWithCurrentFilePath_allowedFileType_defFileName(source, "other", "x");
        // A type other than img or zip leaves the panel with no type filter.
        EXPECT_TRUE(panel.shown.last().allowedFileTypes.isEmpty());
        // Both names must still hold every byte, for each of the three ways of naming the source.
        EXPECT_TRUE(contentOf(source) == photo);
        EXPECT_TRUE(contentOf(itself) == photo);
    }

    const qsizetype shown = panel.shown.size();
    // A missing source returns before any panel is shown.
    Utils::openSavePanelWithCurrentFilePath_allowedFileType_defFileName(home.filePath("missing.png"), "img", "x");
    EXPECT_EQ(panel.shown.size(), shown) << "no panel for a missing file";

    // Reset both shared presenters so the scripted ones do not outlive this test.
    SavePanelPresenter::setShared(nullptr);
    AlertPresenter::setShared(nullptr);
}
