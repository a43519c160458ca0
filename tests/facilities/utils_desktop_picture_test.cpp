/*
 * Checks Utils::setAsDesktopWP on a desktop that reports GNOME, with gsettings supplied by an
 * installed helper whose arguments are read back. SetUp saves the desktop variable and the current
 * folder, which TearDown restores. It also routes log lines into log and writes a 1200×900 PNG to
 * use as the picture.
 */
#include "HelperScripts.h"
#include "Log.h"
#include "Utils.h"
#include "UtilsTestFiles.h"

#include <QImage>

namespace {

// A GNOME-like desktop whose settings tool is a stand-in recording what it is asked.
class DesktopPictureTest : public HelperScriptsTest {
protected:
    void SetUp() override
    {
        HelperScriptsTest::SetUp();
        oldDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
        oldCurrent_ = QDir::currentPath();
        // A colon-separated desktop list naming GNOME, under which the call is expected to go to
        // gsettings.
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        // Every log line is kept so tests can count them; TearDown clears the sink before the
        // fixture goes away.
        setLogSink([this](const std::string& line) { log << QString::fromStdString(line); });
        QImage photo(1200, 900, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QDir().mkpath(home.filePath("photos"));
        ASSERT_TRUE(photo.save(home.filePath("photos/beach.png")));
    }
    void TearDown() override
    {
        setLogSink({});
        qputenv("XDG_CURRENT_DESKTOP", oldDesktop_);
        QDir::setCurrent(oldCurrent_);
        HelperScriptsTest::TearDown();
    }

    QStringList log;

private:
    QByteArray oldDesktop_;
    QString oldCurrent_;
};

} // namespace

TEST_F(DesktopPictureTest, OnlyAnExistingImageIsSetAndByItsAbsoluteUri)
{
    // This helper prints nothing and succeeds, so any call would leave an argument record.
    installHelper("gsettings", "");
    writeFile(home.filePath("notes.txt"), "not a picture");
    for (const QString& path : {home.filePath("missing.png"), home.filePath("notes.txt"), home.filePath("photos")}) {
        log.clear();
        Utils::setAsDesktopWP(path);
        ASSERT_EQ(log.size(), 1) << path.toStdString();
        // A missing file, a text file and a folder each give exactly one refusal line.
        EXPECT_TRUE(log[0].startsWith("DesktopImgCouldn'tBeSet ")) << log[0].toStdString();
    }
    // The wait gives a gsettings run started in the background time to happen before the test
    // checks that none did.
    QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(home.filePath("gsettings.args")));

    // A relative path is the image in the current folder, handed on as an absolute URI.
    log.clear();
    // With photos as the current folder, "beach.png" resolves to photos/beach.png, and the URI
    // carries that absolute path.
    QDir::setCurrent(home.filePath("photos"));
    Utils::setAsDesktopWP("beach.png");
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
    EXPECT_EQ(argumentsOf("gsettings"),
              (QStringList{"set", "org.gnome.desktop.background", "picture-uri-dark",
                           QUrl::fromLocalFile(home.filePath("photos/beach.png")).toString()}));
}

TEST_F(DesktopPictureTest, ARefusalOfTheDesktopIsLogged)
{
    installHelper("gsettings", "echo 'No such key' >&2\nexit 1\n");
    Utils::setAsDesktopWP(home.filePath("photos/beach.png"));
    EXPECT_EQ(argumentsOf("gsettings"), (QStringList{"set", "org.gnome.desktop.background", "picture-uri",
                                                     QUrl::fromLocalFile(home.filePath("photos/beach.png")).toString()}));
    // The helper's stderr text follows the prefix, without echo's trailing newline.
    EXPECT_EQ(log, QStringList{"DesktopImgCouldn'tBeSet No such key"});
}
