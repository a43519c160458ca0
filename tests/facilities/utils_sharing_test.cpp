#include "HelperScripts.h"
#include "ScriptedAlerts.h"
#include "Sharing.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

class SharingTest : public HelperScriptsTest {
protected:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(SharingTest, MailAttachesAKeptCopyOrSaysWhyNot)
{
    installHelper("xdg-email", "");
    const QString shared = home.filePath("share/photo.jpg");
    writeFile(shared, "the photo");
    QString failure = "unset";
    ASSERT_TRUE(Utils::mailFile(shared, &failure));
    EXPECT_TRUE(failure.isEmpty());
    const QStringList arguments = argumentsOf("xdg-email");
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], "--attach");
    // A copy under the file's own name, which outlives the share file it came from.
    EXPECT_TRUE(arguments[1].startsWith(Utils::mailedImagesFolder() + "/"));
    EXPECT_EQ(QFileInfo(arguments[1]).fileName(), "photo.jpg");
    QFile::remove(shared);
    EXPECT_EQ(contentsOf(arguments[1]), "the photo");

    // Each way of failing is told, and leaves no copy behind.
    writeFile(shared, "the photo");
    struct Case {
        const char* what;
        QByteArray path;
        QString sharedPath;
        const char* said;
    };
    const Case cases[] = {
        {"no xdg-email", home.filePath("no-bin").toUtf8(), shared, "not installed"},
        {"xdg-email not runnable", home.filePath("bin").toUtf8(), shared, "could not be started"},
        {"nothing to copy", home.filePath("bin").toUtf8(), home.filePath("share/gone.jpg"), "copy"},
    };
    // Found, but its interpreter is not.
    writeFile(home.filePath("bin/xdg-email"), "#!/no/such/shell\n");
    QFile(home.filePath("bin/xdg-email")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("PATH", c.path);
        EXPECT_FALSE(Utils::mailFile(c.sharedPath, &failure));
        EXPECT_TRUE(failure.contains(c.said)) << failure.toStdString();
    }
    EXPECT_EQ(QDir(Utils::mailedImagesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    Utils::removeMailedImages();
    EXPECT_FALSE(QFileInfo::exists(Utils::mailedImagesFolder()));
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
