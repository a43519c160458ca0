#include "ScriptedAlerts.h"
#include "Sharing.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Stand-ins for the desktop's helper scripts, first on PATH: each writes its arguments, one a
// line, to <name>.args in the home folder.
class SharingTest : public FreshHomeTest {
protected:
    void SetUp() override
    {
        oldPath_ = qgetenv("PATH");
        QDir().mkpath(home.filePath("bin"));
        qputenv("PATH", home.filePath("bin").toUtf8() + ":" + oldPath_);
    }
    void TearDown() override { qputenv("PATH", oldPath_); }

    void installHelper(const QString& name, const QByteArray& body)
    {
        QFile script(home.filePath("bin/" + name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + home.filePath(name + ".args").toUtf8() + ".tmp\"\n" +
                     "mv \"" + home.filePath(name + ".args").toUtf8() + ".tmp\" \"" +
                     home.filePath(name + ".args").toUtf8() + "\"\n" + body);
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QStringList argumentsOf(const QString& name)
    {
        const QString path = home.filePath(name + ".args");
        if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 5000))
            return {};
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QByteArray oldPath_;
};

} // namespace

TEST_F(SharingTest, MailAttachesTheFile)
{
    installHelper("xdg-email", "");
    Utils::mailFile(home.filePath("share/photo.jpg"));
    EXPECT_EQ(argumentsOf("xdg-email"), (QStringList{"--attach", home.filePath("share/photo.jpg")}));
}

TEST_F(SharingTest, MailingAppIsTheMailtoHandlersName)
{
    installHelper("xdg-mime", "echo thunderbird.desktop\n");
    EXPECT_EQ(Utils::mailingAppName(), "thunderbird.desktop");
    EXPECT_EQ(argumentsOf("xdg-mime"), (QStringList{"query", "default", "x-scheme-handler/mailto"}));

    installHelper("xdg-mime", "exit 0\n");
    EXPECT_TRUE(Utils::mailingAppName().isEmpty());
    installHelper("xdg-mime", "exit 4\n");
    EXPECT_TRUE(Utils::mailingAppName().isEmpty());
}

TEST_F(SharingTest, OnlyServicesTheDesktopHasArePerformed)
{
    installHelper("xdg-email", "");
    Utils::postFile_via(home.filePath("a.png"), "post-on-a-network-we-do-not-have");
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(home.filePath("xdg-email.args")));
    EXPECT_FALSE(Sharing::isServiceAvailable("post-on-a-network-we-do-not-have"));

    Utils::postFile_via(home.filePath("a.png"), Sharing::composeEmailService);
    EXPECT_EQ(argumentsOf("xdg-email"), (QStringList{"--attach", home.filePath("a.png")}));
}

TEST_F(SharingTest, SeveralFilesGoToOneMessageOrTheUserIsTold)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    installHelper("xdg-email", "");
    installHelper("xdg-mime", "echo thunderbird.desktop\n");
    Utils::emailMultiFilesViaDefaultMailApp({home.filePath("a.png"), home.filePath("b b.png")});
    EXPECT_EQ(argumentsOf("xdg-email"),
              (QStringList{"--attach", home.filePath("a.png"), "--attach", home.filePath("b b.png")}));
    EXPECT_TRUE(alerts.shown.isEmpty());

    QFile::remove(home.filePath("xdg-email.args"));
    installHelper("xdg-mime", "exit 0\n");
    Utils::emailMultiFilesViaDefaultMailApp({home.filePath("a.png")});
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].messageText, "Mail.app is not set up as your default email reader");
    // With no mail program set there is none to launch.
    EXPECT_EQ(alerts.shown[0].buttons, QStringList{"OK"});
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(home.filePath("xdg-email.args")));

    // The profile-picture and nearby-device services have no counterpart here: nothing starts.
    Utils::useAsFBPRofileImg(home.filePath("a.png"));
    Utils::sendMultipleFilesViaAirDrop({home.filePath("a.png")});
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(home.filePath("xdg-email.args")));
    AlertPresenter::setShared(nullptr);
}
