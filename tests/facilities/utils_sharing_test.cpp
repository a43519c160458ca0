/*
 * Checks the mail and sharing helpers of Utils and Sharing by putting fake xdg-email and xdg-mime
 * programs in place with installHelper, then reading back the arguments they were run with through
 * argumentsOf and the reasons reported to the caller. mailAndWait turns the asynchronous answer of
 * Utils::mailFile into a returned string by running the Qt event loop for up to 15 seconds.
 * Failure cases swap PATH so that xdg-email is missing or cannot start, and put it back
 * afterwards. Alerts are captured through ScriptedAlerts, and the shared presenter is cleared at
 * the end of the test that installs it.
 */
#include "HelperScripts.h"
#include "ScriptedAlerts.h"
#include "Sharing.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

class SharingTest : public HelperScriptsTest {
protected:
    // Makes the parent folders first, so that a path such as share/photo.jpg works in an empty
    // home; an ASSERT here only returns from this helper, not from the calling test.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing or unreadable file gives an empty array, so a copy that was never made can never
    // compare equal to the expected bytes.
    static QByteArray contentsOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the mail of the file came to: empty once a message was opened, else the reason;
    // "no answer" when none came in time.
    QString mailAndWait(const QString& path)
    {
        // This default is the result whenever the callback does not run within the wait.
        QString failure = "no answer";
        bool answered = false;
        // The callback writes into these locals by reference; answered is the flag that the wait
        // below polls.
        Utils::mailFile(path, &context, [&](const QString& reason) {
            failure = reason;
            answered = true;
        });
        (void)QTest::qWaitFor([&] { return answered; }, 15000);
        return failure;
    }

    // The object passed to every mailFile call; it lives as long as the fixture.
    QObject context;
};

} // namespace

TEST_F(SharingTest, MailAttachesAKeptCopyOrSaysWhyNot)
{
    // An empty body makes a helper that records its arguments and exits 0, which counts as a
    // message opened.
    installHelper("xdg-email", "");
    const QString shared = home.filePath("share/photo.jpg");
    writeFile(shared, "the photo");
    EXPECT_EQ(mailAndWait(shared), "");
    const QStringList arguments = argumentsOf("xdg-email");
    // Exactly one file is attached, so there are two arguments: the flag and the path of the copy.
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], "--attach");
    // A copy under the file's own name, which outlives the share file it came from.
    EXPECT_TRUE(arguments[1].startsWith(Utils::mailedImagesFolder() + "/"));
    EXPECT_EQ(QFileInfo(arguments[1]).fileName(), "photo.jpg");
    // Deleting the source before reading the attachment shows that the attached file is an
    // independent copy.
    QFile::remove(shared);
    EXPECT_EQ(contentsOf(arguments[1]), "the photo");

    // Each way of failing is told, and leaves no copy behind.
    writeFile(shared, "the photo");
    // Each case gives a PATH value, the file to mail and a phrase the reported reason must
    // contain.
    struct Case {
        const char* what;
        QByteArray path;
        QString sharedPath;
        const char* said;
    };
    // no-bin does not exist, so xdg-email cannot be found; bin holds the script written below,
    // which can be found but not run; the third case keeps that PATH but names a file that is not
    // there.
    const Case cases[] = {
        {"no xdg-email", home.filePath("no-bin").toUtf8(), shared, "not installed"},
        {"xdg-email not runnable", home.filePath("bin").toUtf8(), shared, "could not be started"},
        {"nothing to copy", home.filePath("bin").toUtf8(), home.filePath("share/gone.jpg"), "copy"},
    };
    // Found, but its interpreter is not.
    writeFile(home.filePath("bin/xdg-email"), "#!/no/such/shell\n");
    // Owner read and execute only, so the lookup finds an executable file whose interpreter line
    // names nothing.
    QFile(home.filePath("bin/xdg-email")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Saved so that the real PATH is restored after the loop.
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces PATH entirely, so no other xdg-email on the system can be found.
        qputenv("PATH", c.path);
        const QString failure = mailAndWait(c.sharedPath);
        EXPECT_TRUE(failure.contains(c.said)) << failure.toStdString();
    }
    qputenv("PATH", path);

    // xdg-email runs but opens nothing: its exit status says why, read while the loop turns.
    struct Exit {
        const char* body;
        const char* said;
    };
    // Status 3 and status 4 each get their own sentence, any other status is reported with its
    // number, and a death by signal is reported as stopping unexpectedly.
    const Exit exits[] = {
        {"exit 3\n", "No mail program could be opened: no program on this computer is set up to handle it."},
        {"exit 4\n", "No mail program could be opened: the program set up to handle it did not start."},
        {"exit 1\n", "No mail program could be opened: xdg-email stopped with status 1."},
        {"kill -9 $$\n", "No mail program could be opened: xdg-email stopped unexpectedly."},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.body);
        // Installed again for each case, so the body changes while the same name stays on PATH.
        installHelper("xdg-email", e.body);
        EXPECT_EQ(mailAndWait(shared), e.said);
    }
    // Only the successful mail at the top of the test leaves a subfolder; none of the seven
    // failures adds one.
    EXPECT_EQ(QDir(Utils::mailedImagesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    // Removes the whole folder, not only its contents.
    Utils::removeMailedImages();
    EXPECT_FALSE(QFileInfo::exists(Utils::mailedImagesFolder()));
}

// The helper sleeps 12 seconds and only then touches "ended", so it stands in for a mail program
// that stays open.
TEST_F(SharingTest, AMailProgramStillOpenAtTheDeadlineCountsAsOpenedAndIsLeftRunning)
{
    // xdg-email waits on the mail program it started while that stays open.
    installHelper("xdg-email", "sleep 12\ntouch \"$HOME/ended\"\n");
    writeFile(home.filePath("share/photo.jpg"), "the photo");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(mailAndWait(home.filePath("share/photo.jpg")), "");
    // An answer before 11.5 seconds shows that mailFile gave up waiting and reported success while
    // the helper was still running.
    EXPECT_LT(clock.elapsed(), 11500);
    // A further 5 seconds covers the rest of the 12-second sleep; "ended" appears only if the
    // helper was left to finish rather than killed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(home.filePath("ended")); }, 5000)) << "never killed";
}

TEST_F(SharingTest, MailingAppIsTheMailtoHandlersName)
{
    // The trailing newline from echo must not appear in the returned name.
    installHelper("xdg-mime", "echo thunderbird.desktop\n");
    EXPECT_EQ(Utils::mailingAppName(), "thunderbird.desktop");
    // mailingAppName asks xdg-mime for the default handler of mailto links.
    EXPECT_EQ(argumentsOf("xdg-mime"), (QStringList{"query", "default", "x-scheme-handler/mailto"}));

    // Empty output with status 0 and a failing status both give an empty name.
    installHelper("xdg-mime", "exit 0\n");
    EXPECT_TRUE(Utils::mailingAppName().isEmpty());
    installHelper("xdg-mime", "exit 4\n");
    EXPECT_TRUE(Utils::mailingAppName().isEmpty());
}

TEST_F(SharingTest, OnlyServicesTheDesktopHasArePerformed)
{
    installHelper("xdg-email", "");
    // An unknown service name starts nothing; the 300 ms wait gives a wrongly started helper time
    // to write its arguments file.
    Utils::postFile_via(home.filePath("a.png"), "post-on-a-network-we-do-not-have");
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(home.filePath("xdg-email.args")));
    EXPECT_FALSE(Sharing::isServiceAvailable("post-on-a-network-we-do-not-have"));

    Utils::postFile_via(home.filePath("a.png"), Sharing::composeEmailService);
    // Unlike mailFile, the compose-email service attaches the original path and not a copy.
    EXPECT_EQ(argumentsOf("xdg-email"), (QStringList{"--attach", home.filePath("a.png")}));
}

TEST_F(SharingTest, SeveralFilesGoToOneMessageOrTheUserIsTold)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    installHelper("xdg-email", "");
    installHelper("xdg-mime", "echo thunderbird.desktop\n");
    // One call with an --attach for each file; the name containing a space stays a single
    // argument.
    Utils::emailMultiFilesViaDefaultMailApp({home.filePath("a.png"), home.filePath("b b.png")});
    EXPECT_EQ(argumentsOf("xdg-email"),
              (QStringList{"--attach", home.filePath("a.png"), "--attach", home.filePath("b b.png")}));
    EXPECT_TRUE(alerts.shown.isEmpty());

    // Removed so that any later run of xdg-email would leave a new file behind.
    QFile::remove(home.filePath("xdg-email.args"));
    // With no mailto handler reported, a single OK-only alert is shown and xdg-email is not run.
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
    // Clears the shared presenter so the scripted alerts do not carry over into later tests.
    AlertPresenter::setShared(nullptr);
}
