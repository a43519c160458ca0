#include "DesktopWorkspace.h"
#include "FakeBusService.h"
#include "NotificationCenter.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each ShowItems call is recorded as one URI list; the mutex is needed because the slot runs on
// the service thread while the test reads from the main thread.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&)
    {
        QMutexLocker lock(&mutex_);
        calls_.append(uris);
    }

private:
    mutable QMutex mutex_;
    QList<QStringList> calls_;
};

class FakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
Q_SIGNALS:
    // Emitted by the test through FakeBusService::run; true and false are both sent to check that
    // only one of them posts a wake.
    void PrepareForSleep(bool start);
};

void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    // Parent folders are created first, so callers can pass deep paths inside the fresh home.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// A program that writes its arguments into `record`, to stand in for what the workspace starts.
QByteArray recordingScript(const QString& record)
{
    // Writing to a .tmp file and then renaming it means the record only appears once it is
    // complete; readWhenWritten polls for existence and could otherwise read half of it.
    return "#!/bin/sh\necho \"$@\" > '" + record.toUtf8() + ".tmp' && mv '" + record.toUtf8() + ".tmp' '"
           + record.toUtf8() + "'\n";
}

QString readWhenWritten(const QString& path)
{
    // Returns an empty string on timeout, and trimmed drops the newline that echo adds.
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 5000))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

using WorkspaceTest = FreshHomeTest;

} // namespace

TEST_F(WorkspaceTest, RevealSendsEveryFileToTheFileManagerInOneCall)
{
    auto manager = std::make_unique<FakeFileManager>();
    FakeFileManager* fake = manager.get();
    FakeBusService service(std::move(manager), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1");
    ASSERT_TRUE(service.isRegistered());

    DesktopWorkspace workspace;
    QStringList answers;
    workspace.activateFileViewerSelectingURLs({"/tmp/out/a b.png", "/tmp/out/c#1.jpg"}, &workspace,
                                              [&](const QString& failure) { answers << failure; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 5000));
    // Gives a second, unexpected ShowItems call time to arrive before the calls are counted.
    QTest::qWait(100);
    ASSERT_EQ(fake->calls().size(), 1);
    // Space and '#' are percent-encoded, as %20 and %23, in the file URIs.
    EXPECT_EQ(fake->calls().first(), (QStringList{"file:///tmp/out/a%20b.png", "file:///tmp/out/c%231.jpg"}));
    // A single empty failure string means the reveal succeeded.
    EXPECT_EQ(answers, QStringList{QString()});
}

// Without a file manager on the bus the files' folder is opened, and the answer says whether
// anything could open it.
TEST_F(WorkspaceTest, WithoutAFileManagerTheFilesFolderIsOpened)
{
    // xdg-open is looked up on PATH: a recording stand-in answers first.
    const QString bin = home.filePath("bin");
    const QString record = home.filePath("opened.txt");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    const struct {
        const char* status;
        QString failure;
    } cases[] = {
        {"0", {}},
        {"3", "no program on this computer is set up to handle it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        QFile::remove(record);
        // The script records its arguments, then exits with the case's status; 0 must give no
        // failure, and 3 must give the message.
        writeFile(bin + "/xdg-open", recordingScript(record) + "exit " + c.status + "\n", true);
        DesktopWorkspace workspace;
        QStringList answers;
        workspace.activateFileViewerSelectingURLs({"/tmp/shots/2024/a.png", "/tmp/shots/b.png", "/tmp/shots/2024/x/c.png"},
                                                  &workspace, [&](const QString& failure) { answers << failure; });
        // a.png and c.png sit below /tmp/shots/2024, but b.png sits directly in /tmp/shots, so the
        // folder opened is /tmp/shots.
        EXPECT_EQ(readWhenWritten(record), "file:///tmp/shots");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 5000));
        EXPECT_EQ(answers, QStringList{c.failure});
    }
    qputenv("PATH", oldPath);
}

// The cases show that whole path components are compared: /a/bc and /a/b share only /a, and paths
// with no common folder give "/".
TEST(WorkspaceFolders, CommonParentFolder)
{
    const struct {
        QStringList paths;
        QString folder;
    } cases[] = {
        {{"/a/b/c.png"}, "/a/b"},
        {{"/a/b/c.png", "/a/b/d.png"}, "/a/b"},
        {{"/a/bc/1.png", "/a/b/2.png"}, "/a"},
        {{"/x/1.png", "/y/2.png"}, "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopWorkspace::commonParentFolder(c.paths), c.folder) << c.paths.join(' ').toStdString();
}

TEST_F(WorkspaceTest, AProgramRunsWhenItsIdentifierIsOwnedOnTheBus)
{
    DesktopWorkspace workspace;
    EXPECT_FALSE(workspace.isApplicationRunning("com.velantori.Tavrik"));
    FakeBusService running(std::make_unique<QObject>(), "com.velantori.Tavrik", "/");
    ASSERT_TRUE(running.isRegistered());
    EXPECT_TRUE(workspace.isApplicationRunning("com.velantori.Tavrik"));
    // The bus name is matched case-sensitively.
    EXPECT_FALSE(workspace.isApplicationRunning("com.velantori.tavrik"));
}

TEST_F(WorkspaceTest, LaunchStartsTheBundlesExecutableOrTheExecutableItself)
{
    const QString bundle = home.filePath("Apps/Tool.app");
    const QString record = home.filePath("launched.txt");
    // The bundle's Info.plist names Tool as CFBundleExecutable, and the script is placed at
    // Contents/MacOS/Tool.
    writeFile(bundle + "/Contents/Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>CFBundleExecutable</key><string>Tool</string></dict></plist>");
    writeFile(bundle + "/Contents/MacOS/Tool", recordingScript(record), true);

    DesktopWorkspace workspace;
    EXPECT_TRUE(workspace.launchApplication(bundle));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 5000));
    QFile::remove(record);
    EXPECT_TRUE(workspace.launchApplication(bundle + "/Contents/MacOS/Tool"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 5000));

    EXPECT_FALSE(workspace.launchApplication(home.filePath("Apps/Missing.app")));
    // A missing bundle and a file that is not executable both fail to launch.
    EXPECT_FALSE(workspace.launchApplication(bundle + "/Contents/Info.plist"));
}

TEST_F(WorkspaceTest, WakingFromSleepIsPostedOnTheWorkspaceCentre)
{
    auto login = std::make_unique<FakeLogin>();
    FakeLogin* fake = login.get();
    FakeBusService service(std::move(login), "org.freedesktop.login1", "/org/freedesktop/login1");
    ASSERT_TRUE(service.isRegistered());

    // The session bus stands in for the system bus.
    DesktopWorkspace workspace(QDBusConnection::sessionBus());
    // The observer object is what the callback is registered under on the workspace centre.
    QObject observer;
    int wakes = 0;
    NotificationCenter::workspaceCenter().addObserver(&observer, WorkspaceDidWakeNotification,
                                                      [&](const Notification&) { ++wakes; });
    service.run([fake] { Q_EMIT fake->PrepareForSleep(true); });
    QTest::qWait(200);
    // Going to sleep, sent as true, must post nothing; the fixed pause allows a wrong post to
    // arrive.
    EXPECT_EQ(wakes, 0);
    service.run([fake] { Q_EMIT fake->PrepareForSleep(false); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return wakes == 1; }, 5000));
}

TEST(SharedWorkspace, IsTheDesktopsUntilAFakeIsInstalled)
{
    // setShared(nullptr) below brings back the desktop workspace instead of leaving the shared
    // workspace empty.
    EXPECT_NE(dynamic_cast<DesktopWorkspace*>(&Workspace::shared()), nullptr);
    Workspace::setShared(nullptr);
    EXPECT_NE(dynamic_cast<DesktopWorkspace*>(&Workspace::shared()), nullptr);
    // Left installed and subscribed: the process must still end cleanly after the application object.
    Workspace::setShared(std::make_unique<DesktopWorkspace>(QDBusConnection::sessionBus()));
}

#include "workspace_dbus_test.moc"
