#include "HelperScripts.h"
#include "ScriptedAlerts.h"
#include "Sharing.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using SharingTest = HelperScriptsTest;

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
    alerts.answers = {AlertSecondButtonReturn};
    Utils::emailMultiFilesViaDefaultMailApp({home.filePath("a.png")});
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].messageText, "Mail.app is not set up as your default email reader");
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"OK", "Launch Mail.app"}));
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(home.filePath("xdg-email.args")));

    // The profile-picture and nearby-device services have no counterpart here: nothing starts.
    Utils::useAsFBPRofileImg(home.filePath("a.png"));
    Utils::sendMultipleFilesViaAirDrop({home.filePath("a.png")});
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(home.filePath("xdg-email.args")));
    AlertPresenter::setShared(nullptr);
}
