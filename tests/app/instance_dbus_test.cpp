// Starts the real program: one copy per session, a second launch hands its files over, and a
// termination signal quits in order.

#include "RunningTavrik.h"
#include "Defaults.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

// The copy the test starts; the same bundle path serves both launches below.
const QString program = QStringLiteral(TAVRIK_BUNDLE_DIR "/Contents/MacOS/Tavrik");


} // namespace

TEST(RunningTavrik, ASecondLaunchForwardsItsFilesAndASignalQuitsInOrder)
{
    // The single-copy handover goes over the session bus, so without one nothing below can pass.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    // The same two settings the other tests give a returning user, set before either copy starts.
    Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
    Defaults::standard().setBool("kDontShowIntroSlider", true);

    QProcess first;
    // Error output is kept apart so its log can be read below and printed when the first copy
    // never shows on the bus.
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor(tavrikIsOnTheBus)) << first.readAllStandardError().constData();

    QProcess second;
    // The second copy gets two paths that need not exist; it must hand them over and exit with
    // code 0 while the first keeps running.
    second.start(program, {"/pictures/one.png", "/pictures/two.jpg"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    QByteArray firstLog;
    // The line can arrive split over several reads, so each read is appended to the log before it
    // is searched.
    EXPECT_TRUE(waitFor([&] {
        first.waitForReadyRead(50);
        firstLog += first.readAllStandardError();
        return firstLog.contains("OPEN FILES > 2");
    })) << firstLog.constData();
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy keeps running";

    // A file two folders deep in the work folder, so quitting must empty nested folders and not
    // just the top level.
    const QString workFolder = Utils::createTempFileOperationsFolderIfneeded();
    QDir().mkpath(workFolder + "/F00D/inner");
    QFile scratch(workFolder + "/F00D/inner/photo.png");
    ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    scratch.close();

    // On Unix terminate sends SIGTERM; the copy must still exit normally with code 0.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(QDir(workFolder).isEmpty()) << "quitting empties the work folder";
}
