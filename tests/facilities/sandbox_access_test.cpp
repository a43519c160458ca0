/*
 * Tests sandbox file access with the permission panel swapped for ScriptedAccessPanel, which
 * records every panel spec and answers from a script. Granted access is stored as bookmark data in
 * Defaults under a key built from the file URL, and a folder's entry serves everything below it.
 * The tests cover lookup and the panel's choices, refusals and requests that are not persisted.
 * They also cover renamed, replaced and unresolvable items, the blocks run under granted access,
 * and a request made from a worker thread.
 */
#include "AppSandboxFileAccess.h"
#include "AppSandboxFileAccessOpenSavePanelDelegate.h"
#include "AppSandboxFileAccessPanel.h"
#include "AppSandboxFileAccessPersist.h"
#include "Defaults.h"
#include "FileBookmark.h"
#include "TestHome.h"
#include "UtilsTestFiles.h"

#include <QtConcurrent>

namespace {

// Stands in for the access panel, recording each spec it is asked to show and answering from the
// Record's script instead of a window.
class ScriptedAccessPanel : public AccessPanelPresenter {
public:
    struct Record {
        QList<AccessPanelSpec> shown;
        std::function<QUrl(const AccessPanelSpec&)> answer;  // none: the user cancels
    };
    // The Record is a function static, so it outlives every presenter that holds a reference to
    // it. install clears it, so each test starts with no panels shown and no answer, which means
    // the user cancels.
    static Record& install()
    {
        static Record record;
        record = {};
        AccessPanelPresenter::setShared(std::make_unique<ScriptedAccessPanel>(record));
        return record;
    }
    explicit ScriptedAccessPanel(Record& record) : record_(record) {}
    // The spec is recorded before any answer, so cancelled panels are counted too.
    QUrl runModal(const AccessPanelSpec& panel) override
    {
        record_.shown.append(panel);
        return record_.answer ? record_.answer(panel) : QUrl();
    }

private:
    // A reference, so the tests see what runModal appends.
    Record& record_;
};

// Goes through FileBookmark's own URL form, in which a folder's URL ends with a slash.
QUrl fileUrl(const QString& path)
{
    return FileBookmark::fileUrlForPath(path);
}

class SandboxAccessTest : public FreshHomeTest {
protected:
    // panel is declared before access, so the scripted presenter is in place before the file
    // access object is made.
    SandboxAccessTest() : panel(ScriptedAccessPanel::install()) {}
    // Removes the shared presenter so that no later test meets this scripted one.
    ~SandboxAccessTest() override { AccessPanelPresenter::setShared(nullptr); }

    // Runs a request and tells what reached the block.
    struct Outcome {
        bool granted = false;
        bool blockRan = false;
        QUrl url;
        QByteArray data;
    };
    // granted is the request's own result, and blockRan shows whether the block was called at all.
    Outcome request(const QString& path, bool persist)
    {
        Outcome outcome;
        outcome.granted = access->requestAccessPermissionsForFilePath_persistPermission_withBlock(
            path, persist, [&](const QUrl& url, const QByteArray& data) {
                outcome.blockRan = true;
                outcome.url = url;
                outcome.data = data;
            });
        return outcome;
    }

    ScriptedAccessPanel::Record& panel;
    std::unique_ptr<AppSandboxFileAccess> access = AppSandboxFileAccess::fileAccess();
};

} // namespace

TEST(SandboxAccessKeys, KeysAreTheEscapedFileUrl)
{
    // Each space in the path becomes %20, and the key is the URL with "bd_" in front.
    EXPECT_EQ(AppSandboxFileAccessPersist::keyForBookmarkDataForURL(QUrl::fromLocalFile("/data/my photos/a b.png")),
              "bd_file:///data/my%20photos/a%20b.png");
    // A folder's URL carries its trailing slash, and so does its key.
    EXPECT_EQ(AppSandboxFileAccessPersist::keyForBookmarkDataForURL(fileUrl("/tmp")), "bd_file:///tmp/");
}

TEST(SandboxAccessDelegate, OnlyTheItemAndItsAncestorsAreEnabled)
{
    const AppSandboxFileAccessOpenSavePanelDelegate delegate(QUrl::fromLocalFile("/home/ann/Pictures/a.png"));
    EXPECT_EQ(delegate.pathComponents(), (QStringList{"/", "home", "ann", "Pictures", "a.png"}));
    // The item and each of its ancestors are enabled with or without a trailing slash. Paths below
    // the item, its siblings and other branches are not, and "/home/an" is refused because it is
    // only a string prefix of "/home/ann", not a component.
    const std::pair<const char*, bool> cases[] = {
        {"file:///", true},
        {"file:///home/", true},
        {"file:///home/ann", true},
        {"file:///home/ann/Pictures/", true},
        {"file:///home/ann/Pictures/a.png", true},
        {"file:///home/ann/Pictures/a.png/more", false},
        {"file:///home/ann/Pictures/b.png", false},
        {"file:///home/bob/", false},
        {"file:///home/an", false},
        {"file:///etc/", false},
    };
    for (const auto& [url, enabled] : cases)
        EXPECT_EQ(delegate.panel_shouldEnableURL(nullptr, QUrl(url)), enabled) << url;
}

TEST_F(SandboxAccessTest, AFolderBookmarkServesWhatIsBelowIt)
{
    writeFile(home.filePath("lib/sub/file.png"));
    // The data returned is what is stored for the folder.
    const QByteArray data = access->persistPermissionPath(home.filePath("lib"));
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.filePath("lib/sub/file.png"))), data);
    // Even a path below the folder that does not exist yet is served by the folder's entry, while
    // home, above the folder, has none.
    EXPECT_EQ(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.filePath("lib/not/yet.png"))), data);
    EXPECT_TRUE(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.path())).isEmpty());

    // A child's own entry is a separate one, found first.
    const QByteArray child = access->persistPermissionPath(home.filePath("lib/sub"));
    EXPECT_EQ(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.filePath("lib/sub/file.png"))), child);
    // Storing the child's entry leaves the parent's in place.
    EXPECT_TRUE(Defaults::standard().contains(AppSandboxFileAccessPersist::keyForBookmarkDataForURL(fileUrl(home.filePath("lib")))));
    // Both keys are stored verbatim in the settings file, as two entries.
    ASSERT_TRUE(Defaults::standard().synchronize());
    const Defaults reread(Defaults::standardPath());
    for (const char* item : {"lib", "lib/sub"}) {
        const QString key = AppSandboxFileAccessPersist::keyForBookmarkDataForURL(fileUrl(home.filePath(item)));
        EXPECT_FALSE(reread.value(key).toByteArray().isEmpty()) << key.toStdString();
        EXPECT_EQ(reread.value(key).toByteArray(), Defaults::standard().value(key).toByteArray()) << key.toStdString();
    }
    // Once the child's entry is cleared, lookups fall back to the parent's.
    AppSandboxFileAccessPersist::clearBookmarkDataForURL(fileUrl(home.filePath("lib/sub")));
    EXPECT_EQ(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.filePath("lib/sub/file.png"))), data);

    // The request finds the parent's entry without a panel and hands the block the folder's URL
    // and data, not the file's.
    const Outcome outcome = request(home.filePath("lib/sub/file.png"), true);
    EXPECT_TRUE(outcome.granted);
    EXPECT_TRUE(panel.shown.isEmpty());
    EXPECT_EQ(outcome.url, fileUrl(home.filePath("lib")));
    EXPECT_EQ(outcome.data, data);
}

TEST_F(SandboxAccessTest, PanelOffersTheNearestExistingAncestorAndItsChain)
{
    QDir().mkpath(home.filePath("base"));
    const QString wanted = home.filePath("base/x/y/z.png");
    // The script always picks the first offered choice.
    panel.answer = [](const AccessPanelSpec& spec) { return spec.choices.first(); };

    // base exists but x, y and z.png do not, so the panel opens at base, the nearest existing
    // ancestor.
    const Outcome outcome = request(wanted, true);
    ASSERT_EQ(panel.shown.size(), 1);
    const AccessPanelSpec& shown = panel.shown.first();
    EXPECT_EQ(shown.directoryURL, fileUrl(home.filePath("base")));
    EXPECT_EQ(shown.title, "Allow Access");
    EXPECT_EQ(shown.prompt, "Allow");
    EXPECT_TRUE(shown.message.endsWith(" needs to access this path to continue. Click Allow to continue."));
    QList<QUrl> chain;
    // The chain starts from the canonical path of base and climbs one parent at a time to "/",
    // since the choices are the folder and every ancestor above it.
    for (QString path = QFileInfo(home.filePath("base")).canonicalFilePath();; path = QFileInfo(path).path()) {
        chain << fileUrl(path);
        if (path == "/")
            break;
    }
    EXPECT_EQ(shown.choices, chain);

    EXPECT_TRUE(outcome.granted);
    EXPECT_EQ(outcome.url, fileUrl(home.filePath("base")));
    EXPECT_FALSE(outcome.data.isEmpty());
    // Remembered: the next request below it asks nothing.
    EXPECT_TRUE(request(home.filePath("base/other.png"), true).granted);
    EXPECT_EQ(panel.shown.size(), 1);
}

TEST_F(SandboxAccessTest, RefusalsAndWhatThePanelMayNotConfirm)
{
    writeFile(home.filePath("f.png"));
    // With no answer set the panel cancels, so access is refused and the block never runs.
    const Outcome cancelled = request(home.filePath("f.png"), true);
    EXPECT_FALSE(cancelled.granted);
    EXPECT_FALSE(cancelled.blockRan);

    // A URL other than the one asked for is refused even though a panel was shown.
    panel.answer = [&](const AccessPanelSpec&) { return fileUrl(home.filePath("elsewhere")); };
    EXPECT_FALSE(request(home.filePath("f.png"), true).granted);
    EXPECT_EQ(panel.shown.size(), 2);

    // A non-file URL is refused before any panel appears, as the unchanged count of 2 shows.
    EXPECT_FALSE(access->requestAccessPermissionsForFileURL_persistPermission_withBlock(
        QUrl("https://example.org/f.png"), true, {}));
    EXPECT_EQ(panel.shown.size(), 2);

    // Without persisting, access is granted but nothing is remembered.
    panel.answer = [](const AccessPanelSpec& spec) { return spec.choices.first(); };
    const Outcome once = request(home.filePath("f.png"), false);
    EXPECT_TRUE(once.granted);
    EXPECT_TRUE(once.data.isEmpty());
    EXPECT_TRUE(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.filePath("f.png"))).isEmpty());
}

TEST_F(SandboxAccessTest, TheSameItemRenamedIsRenewedWithoutAsking)
{
    writeFile(home.filePath("doc.png"), "old");
    const QByteArray old = access->persistPermissionPath(home.filePath("doc.png"));
    QFile::rename(home.filePath("doc.png"), home.filePath("renamed.png"));

    // The request for the old path reaches the renamed item without a panel. It is given new data
    // stored under the new key, the old key is removed, and the fresh data does not resolve as
    // stale.
    const Outcome outcome = request(home.filePath("doc.png"), true);
    EXPECT_TRUE(outcome.granted);
    EXPECT_TRUE(panel.shown.isEmpty());
    EXPECT_EQ(outcome.url, fileUrl(home.filePath("renamed.png")));
    EXPECT_NE(outcome.data, old);
    EXPECT_EQ(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.filePath("renamed.png"))), outcome.data);
    EXPECT_TRUE(AppSandboxFileAccessPersist::bookmarkDataForURL(fileUrl(home.filePath("doc.png"))).isEmpty());
    EXPECT_FALSE(FileBookmark::resolve(outcome.data)->stale);
}

TEST_F(SandboxAccessTest, AnotherItemAtTheRecordedPathAsksAgain)
{
    writeFile(home.filePath("doc.png"), "old");
    access->persistPermissionPath(home.filePath("doc.png"));
    // Another item now stands at the path; the old one is kept, so its inode is not reused.
    QFile::rename(home.filePath("doc.png"), home.filePath("doc.old"));
    writeFile(home.filePath("doc.png"), "new");

    // No answer is set, so the request is refused. The count of 1 shows that the stored entry was
    // not accepted for the new item and the user was asked.
    EXPECT_FALSE(request(home.filePath("doc.png"), true).granted);
    ASSERT_EQ(panel.shown.size(), 1);

    panel.answer = [](const AccessPanelSpec& spec) { return spec.choices.first(); };
    const Outcome outcome = request(home.filePath("doc.png"), true);
    EXPECT_TRUE(outcome.granted);
    EXPECT_EQ(panel.shown.size(), 2);
    EXPECT_EQ(outcome.url, fileUrl(home.filePath("doc.png")));
    // What the user confirmed now is remembered for the new item.
    EXPECT_TRUE(request(home.filePath("doc.png"), true).granted);
    EXPECT_EQ(panel.shown.size(), 2);
}

TEST_F(SandboxAccessTest, UnresolvableBookmarkIsReplacedWhenTheUserConfirms)
{
    QDir().mkpath(home.filePath("gone/sub"));
    writeFile(home.filePath("gone/sub/file.png"));
    // Stores an entry for the folder gone/sub, which is removed below.
    access->persistPermissionPath(home.filePath("gone/sub"));
    // The folder moves away and a new one takes its name: the stored record no longer resolves
    // once its path is gone, so the user is asked.
    QDir(home.filePath("gone/sub")).removeRecursively();
    writeFile(home.filePath("gone/file.png"));
    panel.answer = [](const AccessPanelSpec& spec) { return spec.choices.first(); };

    const Outcome outcome = request(home.filePath("gone/sub/file.png"), true);
    EXPECT_TRUE(outcome.granted);
    ASSERT_EQ(panel.shown.size(), 1);
    // The first choice is the nearest existing ancestor, gone, and the dead entry for gone/sub is
    // removed.
    EXPECT_EQ(outcome.url, fileUrl(home.filePath("gone")));
    EXPECT_TRUE(FileBookmark::resolve(outcome.data).has_value());
    // The key is built with a trailing slash, the form that a folder's URL takes.
    EXPECT_FALSE(Defaults::standard().contains(
        AppSandboxFileAccessPersist::keyForBookmarkDataForURL(fileUrl(home.filePath("gone") + "/sub/"))));
    // The replacement serves the next request without a panel.
    EXPECT_TRUE(request(home.filePath("gone/sub/file.png"), true).granted);
    EXPECT_EQ(panel.shown.size(), 1);
}

TEST_F(SandboxAccessTest, AccessRunsTheBlockAndLetsItsExceptionThrough)
{
    writeFile(home.filePath("lib/a.png"));
    access->persistPermissionPath(home.filePath("lib"));
    int runs = 0;
    // Both argument orders grant access through the stored folder entry, and each runs the block
    // once.
    EXPECT_TRUE(access->accessFilePath_withBlock_persistPermission(home.filePath("lib/a.png"), [&] { ++runs; }, true));
    EXPECT_TRUE(access->accessFileURL_persistPermission_withBlock(fileUrl(home.filePath("lib/a.png")), true, [&] { ++runs; }));
    EXPECT_EQ(runs, 2);
    // The block's exception comes out of the call unchanged.
    EXPECT_THROW(access->accessFilePath_persistPermission_withBlock(home.filePath("lib/a.png"), true,
                                                                    [] { throw std::runtime_error("inside"); }),
                 std::runtime_error);
    // Refused: the block does not run.
    EXPECT_FALSE(access->accessFileURL_withBlock_persistPermission(fileUrl(home.filePath("other.png")), [&] { ++runs; }, true));
    // The count stays at 2 because the refused call did not run its block.
    EXPECT_EQ(runs, 2);
}

TEST_F(SandboxAccessTest, PanelRunsOnTheMainThreadForAWorker)
{
    writeFile(home.filePath("w.png"));
    QThread* panelThread = nullptr;
    panel.answer = [&](const AccessPanelSpec& spec) {
        panelThread = QThread::currentThread();
        return spec.choices.first();
    };
    // The main thread keeps pumping events while the worker waits, because the panel must run on
    // the main thread for the request to finish.
    QFuture<QUrl> asked = QtConcurrent::run([&] { return access->askPermissionForURL(fileUrl(home.filePath("w.png"))); });
    while (!asked.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(asked.result(), fileUrl(home.filePath("w.png")));
    // The panel ran on the application's main thread, not on the worker.
    EXPECT_EQ(panelThread, QCoreApplication::instance()->thread());
}
