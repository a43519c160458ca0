/*
 * Checks the preference getters and file helpers in Utils: on/off switches and the saved-images
 * counter stored in Defaults, file kinds judged by extension, image filtering, natural-order
 * sorting of paths, and the wait that reports once a dropped file stops changing. The switch and
 * counter tests reread the defaults file through a second Defaults opened on standardPath, which
 * shows that a first read writes its default to disk. The promised-file tests run the event loop
 * with QTest waits, since the wait's polling only advances while the event loop runs.
 */
#include "Defaults.h"
#include "TestHome.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

using PreferencesTest = FreshHomeTest;

} // namespace

TEST_F(PreferencesTest, SwitchesReadNoOnAFreshAccountAndStoreIt)
{
    // Each getter is paired with the key it reads, and a key need not match the getter's name;
    // closeShareSwitchValue, for example, reads closeWindafterSaveCheckbox.
    const std::pair<bool (*)(), const char*> switches[] = {
        {Utils::enableUserNotifWhenDoneSwitchValue, "enableUserNotifWhenDoneSwitch"},
        {Utils::revealImgsInFinderSwitchValue, "revealImgsInFinderSwitch"},
        {Utils::saveImgsToPicsValue, "saveImgsToPics"},
        {Utils::dontEnlargeImagesWhenResizeSwitchValue, "dontEnlargeImagesWhenResizeSwitchValue"},
        {Utils::closeShareSwitchValue, "closeWindafterSaveCheckbox"},
    };
    for (const auto& [getter, key] : switches) {
        EXPECT_FALSE(getter()) << key;
        // A separate Defaults read from the file shows that the first read stored false on disk.
        const Defaults onDisk(Defaults::standardPath());
        EXPECT_TRUE(onDisk.contains(key)) << key;
        EXPECT_FALSE(onDisk.boolForKey(key)) << key;
        Defaults::standard().setBool(key, true);
        EXPECT_TRUE(getter()) << key;
    }
}

TEST_F(PreferencesTest, SavedImagesCounterStartsAtZeroAndAdds)
{
    EXPECT_EQ(Utils::totalImgsSaved(), 0);
    EXPECT_TRUE(Defaults(Defaults::standardPath()).contains("totalImgsSaved"));
    Utils::totalImgsSavedPlus(3);
    Utils::totalImgsSavedPlus(4);
    // 3 plus 4 gives 7, both through the getter and in the file.
    EXPECT_EQ(Utils::totalImgsSaved(), 7);
    EXPECT_EQ(Defaults(Defaults::standardPath()).integerForKey("totalImgsSaved"), 7);
}

TEST_F(PreferencesTest, FileKindsByExtension)
{
    QDir().mkpath(home.filePath("plain folder"));
    QDir().mkpath(home.filePath("Viewer.app/Contents"));
    writeFile(home.filePath("Viewer.app/Contents/Info.plist"));
    QDir().mkpath(home.filePath("shots.png/Contents"));
    writeFile(home.filePath("shots.png/Contents/Info.plist"));
    // Extensions are matched without regard to case and only the last one counts. A leading dot
    // does not start an extension, and a folder is a Folder only when its extension names no kind.
    const std::pair<const char*, int> cases[] = {
        {"a.png", Utils::FileKindImage},
        {"b.JPG", Utils::FileKindImage},
        {"c.tif", Utils::FileKindImage},
        {"missing.gif", Utils::FileKindImage},  // only the name is looked at
        {"d.svg", Utils::FileKindOther},
        {"d.svgz", Utils::FileKindOther},       // compressed SVG is still a drawing
        {"e.psd", Utils::FileKindOther},
        {"f.ai", Utils::FileKindOther},
        {"g.txt", Utils::FileKindText},
        {"h.rtf", Utils::FileKindText},
        {"i.pdf", Utils::FileKindOther},
        {"noextension", Utils::FileKindOther},
        {"README", Utils::FileKindOther},       // whole-name patterns do not count
        {"Makefile", Utils::FileKindOther},
        {"CMakeLists.txt", Utils::FileKindText},
        {".png", Utils::FileKindOther},         // a hidden file, not an extension
        {"archive.tar.png", Utils::FileKindImage},
        {"plain folder", Utils::FileKindFolder},
        {"Viewer.app", Utils::FileKindOther},   // a package is told by its extension
        {"shots.png", Utils::FileKindImage},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(Utils::determineFileType(home.filePath(name)), kind) << name;
}

TEST_F(PreferencesTest, ImagesOnlyInFileManagerOrder)
{
    const QStringList dropped{"/d/b.png", "/d/notes.txt", "/d/a 10.jpg", "/d/a 9.jpg", "/d/logo.svg", "/d/A 1.PNG"};
    // The filter keeps png and jpg whatever their case, drops txt and svg, and sorts
    // case-insensitively with numbers by value, so "A 1" comes before "a 9", then "a 10", then
    // "b".
    EXPECT_EQ(Utils::getImagesOnlyFromArrPaths(dropped).join('|'), "/d/A 1.PNG|/d/a 9.jpg|/d/a 10.jpg|/d/b.png");
    const QStringList names{"/x/img 10", "/x/img 2", "/x/Img 1", "/x/img 02b", "/x/img", "/x/img 0010a"};
    EXPECT_EQ(Utils::sortArrayInAlphabeticalOrderByFileName(names).join('|'),
              "/x/img|/x/Img 1|/x/img 2|/x/img 02b|/x/img 10|/x/img 0010a");
    const QStringList accented{"/p/Zoo.png", "/p/img10.png", "/p/élan.png", "/p/Eagle.png", "/p/img2.png", "/p/Émile.png"};
    EXPECT_EQ(Utils::sortArrayInAlphabeticalOrderByFileName(accented).join('|'),
              "/p/Eagle.png|/p/élan.png|/p/Émile.png|/p/img2.png|/p/img10.png|/p/Zoo.png");
}

TEST_F(PreferencesTest, PromisedFileCompletesOnceItHasSettled)
{
    const QString path = home.filePath("drop/photo.jpg");
    writeFile(path, "first part");
    int calls = 0;
    bool answer = false;
    // The returned handle reports whether the wait is still running; the callback receives whether
    // the file completed.
    const auto wait = Utils::checkPromisedFilePathComplete_andCompletion(path, [&](bool complete) {
        ++calls;
        answer = complete;
    });

    // Still being written: growing faster than the polls never settles.
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(200);
        writeFile(path, " more", true);
    }
    EXPECT_EQ(calls, 0);
    QElapsedTimer sinceLastChange;
    sinceLastChange.start();
    // Timed from the last append, the file must then stay unchanged for at least 400 ms before
    // completion is reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    EXPECT_GE(sinceLastChange.elapsed(), 400);
    EXPECT_TRUE(answer);
    EXPECT_FALSE(wait->isWaiting());
    QTest::qWait(700);
    // Another 700 ms brings no second call, so completion is reported only once.
    EXPECT_EQ(calls, 1);
}

TEST_F(PreferencesTest, PromisedFileThatVanishedOrWasCancelledNeverCompletes)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path, Utils::PromisedFileWait& wait)> after;
    };
    const Case cases[] = {
        {"file removed, folder kept", [](const QString& path, auto&) { QFile::remove(path); }},
        {"drop folder removed", [](const QString& path, auto&) { QDir(QFileInfo(path).absolutePath()).removeRecursively(); }},
        {"cancelled", [](const QString&, Utils::PromisedFileWait& wait) { wait.cancel(); }},
    };
    for (const Case& c : cases) {
        // The case index, 0, 1 or 2, gives each case its own drop folder.
        const QString path = home.filePath(QStringLiteral("drop-%1/photo.jpg").arg(&c - cases));
        writeFile(path);
        int calls = 0;
        const auto wait = Utils::checkPromisedFilePathComplete_andCompletion(path, [&](bool) { ++calls; });
        c.after(path, *wait);
        QTest::qWait(1300);
        EXPECT_EQ(calls, 0) << c.what;
        // While the folder exists, the wait keeps going unless it was cancelled; once the folder
        // is gone, the wait ends by itself.
        if (QFileInfo(QFileInfo(path).absolutePath()).isDir())
            EXPECT_EQ(wait->isWaiting(), std::string(c.what) != "cancelled") << c.what;
        else
            EXPECT_FALSE(wait->isWaiting()) << c.what << ": the wait ends with its folder";
        wait->cancel();
    }
}
