// The panel's login switch and the login helper together: the switch, flipped inside an
// application bundle, writes the autostart entry; what the entry runs starts Tavrik; flipped
// back, the entry goes away.

#include "RunningTavrik.h"
#include "Defaults.h"
#include "ITSwitch.h"
#include "PopMenuContentViewController.h"
#include "TestHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest/QTest>
#include <csignal>

namespace {

const QString entryName = QStringLiteral(".config/autostart/com.velantori.TavrikLoginHelper.desktop");
constexpr const char* childVariable = "TAVRIK_LOGIN_SWITCH_CHILD";


QString execPath(const QString& entry)
{
    for (const QString& line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return line.mid(5).remove('"');
    return {};
}

} // namespace

// Runs only as the copy placed inside a bundle by the test below; prints the entry it wrote.
TEST(LoginSwitchInsideBundle, WritesAndRemovesTheEntry)
{
    if (!qEnvironmentVariableIsSet(childVariable))
        GTEST_SKIP() << "runs inside a bundle only";
    PopMenuContentViewController panel;
    ITSwitch* login = panel.launchAtLoginSwitch();
    ASSERT_FALSE(login->isOn());
    QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(10, 10));
    const QString entry = QDir::home().filePath(entryName);
    QFile written(entry);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "switching on writes the entry";
    std::printf("ENTRY<%s>\n", written.readAll().constData());
    written.close();
    EXPECT_TRUE(PopMenuContentViewController().launchAtLoginSwitch()->isOn()) << "the next start shows it on";
    QTest::mouseClick(login, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(QFile::exists(entry)) << "switching off removes it";
}

TEST(LoginSwitch, TheEntryItWritesStartsTavrikThroughTheHelper)
{
    if (qEnvironmentVariableIsSet(childVariable))
        GTEST_SKIP();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    ASSERT_FALSE(tavrikIsOnTheBus());

    // A bundle around a copy of this test, whose login items are the built helper's.
    const QString bundle = QDir::home().filePath("Apps/Tavrik.app");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/MacOS"));
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Library"));
    ASSERT_TRUE(QFile::link(TAVRIK_BUNDLE_DIR "/Contents/Library/LoginItems", bundle + "/Contents/Library/LoginItems"));
    const QString copy = bundle + "/Contents/MacOS/Tavrik";
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childVariable, "1");
    child.setProcessEnvironment(environment);
    // Test programs settle their bundle before the application object exists, from the folder
    // they run in: run the copy from its own folder too.
    child.setWorkingDirectory(bundle + "/Contents/MacOS");
    child.start(copy, {"--gtest_filter=LoginSwitchInsideBundle.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString() << child.readAllStandardError().constData();
    const qsizetype start = output.indexOf("ENTRY<");
    ASSERT_GE(start, 0) << output.toStdString();
    const QString entry = output.mid(start + 6, output.indexOf('>', start) - start - 6);
    const QString helper = execPath(entry);
    EXPECT_TRUE(helper.endsWith("/Contents/Library/LoginItems/TavrikLoginHelper.app/Contents/MacOS/TavrikLoginHelper"))
        << entry.toStdString();

    // What the desktop does at login: run the entry's program.
    Defaults::standard().setBool("showLoginAtLaunchBoolKey", true);
    Defaults::standard().setBool("kDontShowIntroSlider", true);
    Defaults::standard().synchronize();
    // The helper and the Tavrik it starts share its error stream.
    const QString logFile = QDir::home().filePath("login.log");
    QProcess login;
    login.setStandardErrorFile(logFile);
    login.start(helper, {});
    ASSERT_TRUE(login.waitForFinished(10000));
    EXPECT_EQ(login.exitCode(), 0);
    const auto logText = [&] {
        QFile file(logFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(waitFor(tavrikIsOnTheBus)) << "the helper started Tavrik\n" << logText().constData();
    EXPECT_TRUE(logText().contains("Launched Tavrik executable succcessfully"));

    const uint pid = QDBusConnection::sessionBus().interface()->servicePid("com.velantori.Tavrik").value();
    ASSERT_GT(pid, 0u);
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(waitFor([] { return !tavrikIsOnTheBus(); }));
}
