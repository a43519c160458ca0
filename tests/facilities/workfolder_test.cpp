/*
 * Tests the work folder that Utils creates and empties, the login-at-launch settings and autostart
 * entry, revealing files through FakeWorkspace and the basic alert through ScriptedAlerts. Every
 * path is kept inside the fresh home of FreshHomeTest. Tests that install a shared fake clear it
 * again at their end.
 */
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "Log.h"
#include "ScriptedAlerts.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Creates parent folders first; the default content "x" is enough where only existence matters.
void writeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class WorkFolderTest : public FreshHomeTest {
protected:
    // The folder lies under the XDG data folder of the fresh home.
    QString expectedWorkFolder() const { return home.filePath(".local/share/com.velantori.Tavrik/QZTempOperations"); }
};

} // namespace

TEST_F(WorkFolderTest, FreshAccountGetsTheFolderAndItsParentsOnFirstCall)
{
    // Nothing under .local/share exists yet, so the first call must create every parent.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(".local/share")));
    const QString folder = Utils::createTempFileOperationsFolderIfneeded();
    EXPECT_EQ(folder, expectedWorkFolder());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A second call returns the same path without failing on the folder it made before.
    EXPECT_EQ(Utils::createTempFileOperationsFolderIfneeded(), folder);
}

TEST_F(WorkFolderTest, AFileStandingAtThePathCountsAsPresent)
{
    // A file at the folder's path is accepted as present and left in place, not replaced.
    writeFile(expectedWorkFolder(), "not a folder");
    EXPECT_EQ(Utils::createTempFileOperationsFolderIfneeded(), expectedWorkFolder());
    EXPECT_TRUE(QFileInfo(expectedWorkFolder()).isFile());
}

TEST_F(WorkFolderTest, AFolderThatCannotBeMadeGivesNoPath)
{
    // A file where the Application Support folder should be blocks everything under it.
    writeFile(home.filePath(".local/share/com.velantori.Tavrik"));
    // A file standing where a parent folder should be makes creation fail, and the result is an
    // empty path.
    EXPECT_TRUE(Utils::createTempFileOperationsFolderIfneeded().isEmpty());
}

TEST_F(WorkFolderTest, CleaningRemovesEveryEntryWithItsContentsAndKeepsTheFolder)
{
    const QString folder = Utils::createTempFileOperationsFolderIfneeded();
    writeFile(folder + "/scratch.png");
    writeFile(folder + "/.hidden");
    writeFile(folder + "/6F1D-UUID/photo.jpg");
    writeFile(folder + "/6F1D-UUID/inner/deeper/file.tiff");
    const QString outside = home.filePath("keep/me.txt");
    writeFile(outside);
    // A link to a folder outside the work folder, used to check that cleaning does not follow
    // links.
    QFile::link(home.filePath("keep"), folder + "/link-to-outside");

    Utils::cleanUPTepmFileOperationsFolder();

    // Only the entries go; the folder itself stays.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Hidden and system entries are listed too, so none of them may be left behind.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside)) << "a link is removed, never followed";
}

TEST_F(WorkFolderTest, TheLoginQuestionIsAskedOncePerAccount)
{
    // The first read gives false and stores true, so every later read gives true.
    EXPECT_FALSE(Utils::showLoginAtLaunchUserDefaultsValue());
    EXPECT_TRUE(Utils::showLoginAtLaunchUserDefaultsValue());
    EXPECT_TRUE(Defaults(Defaults::standardPath()).boolForKey("showLoginAtLaunchBoolKey"));

    // Writing false makes the next read false again.
    Utils::showLoginAtLaunchSetUserDefVal(false);
    EXPECT_FALSE(Utils::showLoginAtLaunchUserDefaultsValue());
}

TEST_F(WorkFolderTest, LoginItemStateIsReadFromTheAutostartEntry)
{
    // Only the helper's own entry counts; another program's entry leaves the state off.
    const QString entry = home.filePath(".config/autostart/com.velantori.TavrikLoginHelper.desktop");
    struct Case {
        const char* what;
        const char* otherEntry;
        const char* helperEntry;  // nullptr: no entry
        bool expected;
    };
    const Case cases[] = {
        {"no autostart entries at all", nullptr, nullptr, false},
        {"only another program's entry", "[Desktop Entry]\nType=Application\n", nullptr, false},
        {"the helper's entry", nullptr, "[Desktop Entry]\nType=Application\nHidden=false\n", true},
        {"the helper's entry, hidden", nullptr, "[Desktop Entry]\nType=Application\nHidden=true\n", false},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so no entry is left over from the previous one.
        QDir(home.filePath(".config/autostart")).removeRecursively();
        if (c.otherEntry)
            writeFile(home.filePath(".config/autostart/other.desktop"), c.otherEntry);
        if (c.helperEntry)
            writeFile(entry, c.helperEntry);
        EXPECT_EQ(Utils::isLogInAtLaunch(), c.expected) << c.what;
    }
}

TEST_F(WorkFolderTest, ARefusedLoginItemIsOnlyLogged)
{
    std::vector<std::string> lines;
    // Captures log lines until the sink is reset below.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    // A test program has no login-item bundle next to it, so switching it on is refused.
    Utils::setLogInAtLaunch(true);
    setLogSink({});

    // A refused switch is only logged: nothing is written to the defaults and the state read back
    // stays off.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SMLoginItemSetEnabled(..., true) failed"), lines.end());
    EXPECT_FALSE(Defaults::standard().contains("loginAtLaunchBoolKey"));
    EXPECT_FALSE(Utils::isLogInAtLaunch());
}

TEST_F(WorkFolderTest, RevealingHandsAllFilesOverInOneCallAndNothingForNone)
{
    FakeWorkspace::Record& workspace = FakeWorkspace::install();
    // An empty list hands nothing to the workspace.
    Utils::revealMultiFilesInFinder({});
    EXPECT_TRUE(workspace.reveals.isEmpty());

    Utils::revealMultiFilesInFinder({"/p/a.png", "/p/b.jpg"});
    ASSERT_EQ(workspace.reveals.size(), 1);
    // Both files go to the workspace in one call, in the order given.
    EXPECT_EQ(workspace.reveals.first(), (QStringList{"/p/a.png", "/p/b.jpg"}));
    // Clears the shared workspace so that the fake does not leak into later tests.
    Workspace::setShared(nullptr);
}

TEST_F(WorkFolderTest, TheAlertHasOneOkButton)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    Utils::showBasicAlertwithTitle_andInformText("Could not import data!", "text");
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown.first().messageText, "Could not import data!");
    EXPECT_EQ(alerts.shown.first().informativeText, "text");
    // The alert offers a single OK button with the informational style.
    EXPECT_EQ(alerts.shown.first().buttons, QStringList{"OK"});
    EXPECT_EQ(alerts.shown.first().style, AlertSpec::Style::Informational);
    // Clears the shared presenter installed by ScriptedAlerts.
    AlertPresenter::setShared(nullptr);
}
