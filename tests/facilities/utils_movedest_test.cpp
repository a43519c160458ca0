/*
 * Checks the move-destination helpers in Utils against a fresh test home. It covers the six
 * standard folders and three property-list files in the application support folder, which hold
 * user destinations, recent destinations and excluded application identifiers. It also covers the
 * wallpaper history file and several flags and dates kept in Defaults. Tests write lists with
 * writePropertyList and read them back through readPathListPlist or the Utils getters, so each
 * expectation follows what is on disk. The recent-destination tests depend on call order, because
 * each updateRecentDestnsPlistWithPath call rewrites the whole list.
 */
#include "Defaults.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "PropertyList.h"
#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

namespace {

using MoveDestTest = FreshHomeTest;

// Creates the folder and any missing parents under the test home, then returns its path, so lists
// that drop folders which do not exist keep it; calling it on an existing folder is harmless
// because mkpath succeeds there too.
QString folderIn(const TestHome& home, const QString& name)
{
    QDir().mkpath(home.filePath(name));
    return home.filePath(name);
}

} // namespace

TEST_F(MoveDestTest, StandardDestinations)
{
    // The order here is Desktop, Documents, Movies, Music, Pictures, Downloads, and index lookups
    // follow it: 0 gives Desktop and 5 gives Downloads.
    const QStringList standard{Utils::getDesktopFolderPath(), Utils::getDocumentsFodlerPath(),
                               Utils::getMoviesFolderPath(),  Utils::getMusicFolderPath(),
                               Utils::getPicturesFolderPath(), Utils::getDownloadsFolderPath()};
    EXPECT_EQ(Utils::defFileMoveDestPaths(true), standard);
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(Utils::getMeMoveDirPathByIndex(index), standard[index]);
    // Both ends out of range, 6 and -1, give an empty string rather than a wrapped or clamped
    // entry.
    EXPECT_EQ(Utils::getMeMoveDirPathByIndex(6), "");
    EXPECT_EQ(Utils::getMeMoveDirPathByIndex(-1), "");

    // With false, the same six folder names are rooted at the test home instead, so a standard
    // ".../Music" becomes home + "/Music", the same as nonSandboxPathFor("Music").
    const QStringList rebuilt = Utils::defFileMoveDestPaths(false);
    ASSERT_EQ(rebuilt.size(), 6);
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(rebuilt[index], home.path() + "/" + QFileInfo(standard[index]).fileName());
    EXPECT_EQ(Utils::nonSandboxPathFor("Music"), home.path() + "/Music");
    // The fixed list uses another order (Desktop, Documents, Pictures, Music, Movies, Downloads)
    // and expects Documents in its home-rooted form.
    EXPECT_EQ(Utils::getAllFixedDirectoriesForFileMove(),
              (QStringList{Utils::getDesktopFolderPath(), home.path() + "/Documents", Utils::getPicturesFolderPath(),
                           Utils::getMusicFolderPath(), Utils::getMoviesFolderPath(), Utils::getDownloadsFolderPath()}));
}

TEST_F(MoveDestTest, ListFilesStartEmptyAndKeepOnlyExistingFolders)
{
    // All three list files sit directly in applicationSupportFolder; on a fresh home each reads as
    // an empty map, which readPathListPlist returns as an empty list.
    for (const QString& path : {Utils::pathForExlAppsPlist(), Utils::pathForRecentDestnsPlist(), Utils::pathForDestPlist()}) {
        EXPECT_EQ(QFileInfo(path).path(), Utils::applicationSupportFolder());
        EXPECT_EQ(readPropertyList(path), QVariant(QVariantMap()));
        EXPECT_TRUE(Utils::readPathListPlist(path).isEmpty());
    }

    const QString kept = folderIn(home, "kept");
    // "gone" is never created, so createMoveDestArr drops it and appends only "kept" after the six
    // standard folders.
    writePropertyList(Utils::pathForDestPlist(), QStringList{kept, home.filePath("gone")});
    EXPECT_EQ(Utils::createMoveDestArr(), Utils::defFileMoveDestPaths(true) + QStringList{kept});
}

TEST_F(MoveDestTest, RecentDestinationsHoldTheLastThreeNewOnes)
{
    // Writing "user" to the destinations file makes it a known destination, which
    // recent-destination updates must skip.
    const QString user = folderIn(home, "user");
    writePropertyList(Utils::pathForDestPlist(), QStringList{user});
    QStringList folders;
    for (const char* name : {"r1", "r2", "r3", "r4"})
        folders << folderIn(home, name);

    // Four new folders against a limit of three: r1 falls off, leaving r2, r3, r4, which is
    // folders.mid(1).
    for (const QString& folder : folders)
        Utils::updateRecentDestnsPlistWithPath(folder);
    EXPECT_EQ(Utils::readPathListPlist(Utils::pathForRecentDestnsPlist()), folders.mid(1));

    // Known destinations are not recent ones; nor is a folder listed already.
    for (const QString& known : {user, Utils::getPicturesFolderPath(), home.path() + "/Downloads", folders[3]})
        Utils::updateRecentDestnsPlistWithPath(known);
    // The home-rooted Downloads counts as known just like the standard Pictures path, and r4 is
    // already listed, so none of the four changes the list.
    EXPECT_EQ(Utils::readPathListPlist(Utils::pathForRecentDestnsPlist()), folders.mid(1));

    // Folders that went away leave the list when it is next written.
    QDir(folders[2]).removeRecursively();
    const QString fresh = folderIn(home, "r5");
    Utils::updateRecentDestnsPlistWithPath(fresh);
    // Adding r5 gives r2, r3, r4, r5; trimming to the newest three drops r2, and then the deleted
    // r3 is dropped, leaving r4, r5.
    EXPECT_EQ(Utils::readPathListPlist(Utils::pathForRecentDestnsPlist()), (QStringList{folders[3], fresh}));
}

TEST_F(MoveDestTest, ALongerRecentListKeepsOnlyTheNewestThree)
{
    QStringList five;
    for (const char* name : {"o1", "o2", "o3", "o4", "o5"})
        five << folderIn(home, name);
    writePropertyList(Utils::pathForRecentDestnsPlist(), five);

    // Even a path already listed leaves no more than three.
    Utils::updateRecentDestnsPlistWithPath(five[4]);
    EXPECT_EQ(Utils::readPathListPlist(Utils::pathForRecentDestnsPlist()), five.mid(2));
    writePropertyList(Utils::pathForRecentDestnsPlist(), five);
    const QString fresh = folderIn(home, "fresh");
    // o1 to o5 plus the new folder make six entries, and the newest three are o4, o5 and the new
    // one.
    Utils::updateRecentDestnsPlistWithPath(fresh);
    EXPECT_EQ(Utils::readPathListPlist(Utils::pathForRecentDestnsPlist()), (QStringList{five[3], five[4], fresh}));
}

TEST_F(MoveDestTest, ExcludedApplications)
{
    EXPECT_TRUE(Utils::exclBndlIDAppsArray().isEmpty());
    Utils::updateExlAppsPlistWithBundleId_remove("org.one", false);
    Utils::updateExlAppsPlistWithBundleId_remove("org.two", false);
    // Adding org.one again does not duplicate it, and entries keep the order in which they were
    // first added.
    Utils::updateExlAppsPlistWithBundleId_remove("org.one", false);
    EXPECT_EQ(Utils::exclBndlIDAppsArray(), (QStringList{"org.one", "org.two"}));
    Utils::updateExlAppsPlistWithBundleId_remove("org.one", true);
    // Removing an identifier that is not listed leaves the list as it is.
    Utils::updateExlAppsPlistWithBundleId_remove("org.absent", true);
    EXPECT_EQ(Utils::exclBndlIDAppsArray(), (QStringList{"org.two"}));
    // The image-editing exclusions come back as exactly these three identifier prefixes, in this
    // order.
    EXPECT_EQ(Utils::imgEditingAppsToExcl(), (QStringList{"com.adobe", "com.pixelmatorteam", "com.bohemiancoding"}));
}

TEST_F(MoveDestTest, DesktopPictureHistoryAndUnknownDesktop)
{
    EXPECT_EQ(Utils::appSupportPath(), Utils::applicationSupportFolder());
    // The wallpaper file sits in its own QZ_WP subfolder of the application support path.
    EXPECT_EQ(Utils::getWallpapersPlistPath(), Utils::appSupportPath() + "/QZ_WP/WPs.plist");
    EXPECT_EQ(Utils::getWallpapersPlistDictionaryValues(), (QVariantMap{{"curWP", ""}, {"oldWP1", ""}, {"oldWP2", ""}}));
    // The three arguments are stored in order under curWP, oldWP1 and oldWP2.
    Utils::saveChangesToWPPlist_oldWP1path_oldWP2path("/c.png", "/o1.png", "/o2.png");
    EXPECT_EQ(Utils::getWallpapersPlistDictionaryValues(),
              (QVariantMap{{"curWP", "/c.png"}, {"oldWP1", "/o1.png"}, {"oldWP2", "/o2.png"}}));

    QStringList lines;
    // Captures each log line into a local list so the test can count what setAsDesktopWP reports.
    setLogSink([&](const std::string& line) { lines << QString::fromStdString(line); });
    // With a desktop name that nothing handles, setting the picture fails and exactly one line
    // starting with the marker is logged.
    qputenv("XDG_CURRENT_DESKTOP", "NoSuchDesktop");
    Utils::setAsDesktopWP(home.filePath("picture.png"));
    // The sink is cleared before the assertions, because a failing ASSERT returns early and would
    // otherwise leave the sink writing into a dead local list.
    setLogSink({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("DesktopImgCouldn'tBeSet ")) << lines[0].toStdString();
}

TEST_F(MoveDestTest, FlagsAndTimeSaved)
{
    Defaults& defaults = Defaults::standard();
    // On fresh defaults all four flag readers return false.
    for (auto reader : {Utils::exclAllButFinderValue, Utils::checkIfMDHAactionHappened, Utils::LumbrastIsOFFSate,
                        Utils::checkIfStartEditingOnceCreated})
        EXPECT_FALSE(reader());
    EXPECT_FALSE(defaults.contains("kExclAllButFinder"));  // reading stores nothing
    Utils::someMDHAactionHappened();
    EXPECT_TRUE(Utils::checkIfMDHAactionHappened());
    defaults.setBool("kLumbrastIsOffKey", true);
    // The reset keeps the key present but stores a value that reads as not off.
    Utils::resetkLumbrastIsOffKeyToON();
    EXPECT_TRUE(defaults.contains("kLumbrastIsOffKey"));
    EXPECT_FALSE(Utils::LumbrastIsOFFSate());

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime first = Utils::setFutureDevHappyAlertDate();
    // 864000 seconds is ten days ahead, with five seconds allowed for test time.
    EXPECT_NEAR(now.secsTo(first), 864000, 5);
    EXPECT_EQ(Utils::setFutureDevHappyAlertDate(), first);  // stored, not made again
    Utils::reWriteFutureDevHappyAlertDate();
    // The rewrite moves the date to 432000 seconds, five days ahead.
    EXPECT_NEAR(now.secsTo(defaults.value("futureDevHappyAlertDateForNewUser").toDateTime()), 432000, 5);
    // Absent, it is set five days ahead; present, it stays.
    EXPECT_FALSE(defaults.contains("savefutureDate"));
    Utils::savefutureDate();
    EXPECT_NEAR(now.secsTo(defaults.value("savefutureDate").toDateTime()), 432000, 5);
    defaults.setValue("savefutureDate", now);
    Utils::savefutureDate();
    // The values are compared in whole seconds, so the check does not depend on whether
    // milliseconds survive storage.
    EXPECT_EQ(defaults.value("savefutureDate").toDateTime().toSecsSinceEpoch(), now.toSecsSinceEpoch());

    // A fresh time-saved file has zero totals and a weekly save date of about now.
    const QVariantMap times = Utils::getTimeSavedDictionaryValues();
    EXPECT_EQ(Utils::getTimeSavedPlistPath(), Utils::appSupportPath() + "/QZts.plist");
    EXPECT_EQ(times.value("totalSecSaved").toLongLong(), 0);
    EXPECT_EQ(times.value("weeklySecSaved").toLongLong(), 0);
    EXPECT_NEAR(now.secsTo(times.value("weeklyLastSaveDate").toDateTime()), 0, 5);

    QObject observer;
    QVariantMap info;
    // The bare QObject serves as the observer owner; the handler copies the posted userInfo.
    NotificationCenter::defaultCenter().addObserver(&observer, "shouldNotCloseYetNotif",
                                                    [&](const Notification& n) { info = n.userInfo; });
    Utils::postShouldNotCloseWindowYetNotif(true);
    // The expected userInfo is checked right after posting, so delivery has already happened when
    // the post call returns.
    EXPECT_EQ(info, (QVariantMap{{"closeYet", true}}));
}
