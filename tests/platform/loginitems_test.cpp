/*
 * Checks that enabling a helper by its bundle identifier writes a desktop autostart entry under
 * the test home, and that listing reads such entries back as jobs. SetUp builds a login-items
 * folder holding one helper bundle whose property list names the identifier and the executable,
 * and setEnabled is handed that folder and must find the helper inside it. copyAllJobDictionaries
 * scans the autostart folder and gives each entry's file name as its Label, with OnDemand false
 * only where the entry is switched off.
 */
#include "LoginItems.h"
#include "PropertyList.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The identifier setEnabled looks for in each helper's Info.plist; it also becomes the autostart
// entry's file name.
const QString helperId = "com.velantori.TavrikLoginHelper";

class LoginItemsTest : public FreshHomeTest {
protected:
    // A main bundle's login-items folder holding one helper bundle, under a path that needs quoting.
    void SetUp() override
    {
        // The space in the bundle's folder name is why Exec has to quote the executable path.
        loginItems = home.filePath("Apps/Tav rik.app/Contents/Library/LoginItems");
        const QString helper = loginItems + "/TavrikLoginHelper.app";
        QDir().mkpath(helper + "/Contents/MacOS");
        ASSERT_TRUE(writePropertyList(helper + "/Contents/Info.plist",
                                      QVariantMap{{"CFBundleIdentifier", helperId},
                                                  {"CFBundleExecutable", "TavrikLoginHelper"}}));
        helperExecutable = helper + "/Contents/MacOS/TavrikLoginHelper";
    }

    QString entryPath(const QString& name) const { return home.filePath(".config/autostart/" + name + ".desktop"); }

    void writeEntry(const QString& name, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(entryPath(name)).absolutePath());
        QFile file(entryPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString loginItems;
    QString helperExecutable;
};

} // namespace

TEST_F(LoginItemsTest, EnableWritesAnAutostartEntryStartingTheHelper)
{
    ASSERT_TRUE(LoginItems::setEnabled(helperId, true, loginItems));

    QFile file(entryPath(helperId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Exec holds the full executable path in double quotes, and Name is the application name
    // followed by " login helper".
    EXPECT_EQ(lines, (QStringList{"[Desktop Entry]", "Type=Application", "Name=Tavrik login helper",
                                  "Exec=\"" + helperExecutable + "\"", "X-GNOME-Autostart-enabled=true",
                                  "Hidden=false"}));
    // Listing right after enabling finds only the entry just written, labelled with the identifier
    // and switched on.
    EXPECT_EQ(LoginItems::copyAllJobDictionaries(),
              (QList<QVariantMap>{{{"Label", helperId}, {"OnDemand", true}}}));
}

// The platform layer names nothing itself: the entry takes the application object's name.
TEST_F(LoginItemsTest, EntryIsNamedAfterTheApplicationObject)
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Renamed");
    ASSERT_TRUE(LoginItems::setEnabled(helperId, true, loginItems));
    // Restored at once so that later tests see the usual application name.
    QCoreApplication::setApplicationName(name);

    QFile file(entryPath(helperId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).split('\n').contains("Name=Renamed login helper"));
}

TEST_F(LoginItemsTest, EnablingAnUnknownBundleWritesNothing)
{
    EXPECT_FALSE(LoginItems::setEnabled("com.velantori.Other", true, loginItems));
    // A login-items folder that does not exist fails too, and neither failing call leaves an entry
    // behind.
    EXPECT_FALSE(LoginItems::setEnabled(helperId, true, home.filePath("nowhere")));
    EXPECT_TRUE(LoginItems::copyAllJobDictionaries().isEmpty());
}

TEST_F(LoginItemsTest, DisableRemovesTheEntry)
{
    ASSERT_TRUE(LoginItems::setEnabled(helperId, true, loginItems));
    EXPECT_TRUE(LoginItems::setEnabled(helperId, false, loginItems));
    EXPECT_FALSE(QFile::exists(entryPath(helperId)));
    EXPECT_TRUE(LoginItems::setEnabled(helperId, false, loginItems));  // nothing left to remove
}

TEST_F(LoginItemsTest, EntriesSwitchedOffElsewhereAreNotOnDemand)
{
    // Written out of order because the expected list is sorted by label. Only the [Desktop Entry]
    // group counts, so a.plain's Hidden=true under an action group still leaves it on demand.
    writeEntry("b.hidden", "[Desktop Entry]\nType=Application\nHidden=true\n");
    writeEntry("c.off", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n");
    writeEntry("a.plain", "[Desktop Entry]\nExec=true\n[Desktop Action x]\nHidden=true\n");
    writeEntry("d.shown", "[Desktop Entry]\nHidden = false\n");
    EXPECT_EQ(LoginItems::copyAllJobDictionaries(), (QList<QVariantMap>{
                                                        {{"Label", "a.plain"}, {"OnDemand", true}},
                                                        {{"Label", "b.hidden"}, {"OnDemand", false}},
                                                        {{"Label", "c.off"}, {"OnDemand", false}},
                                                        {{"Label", "d.shown"}, {"OnDemand", true}},
                                                    }));
}

TEST_F(LoginItemsTest, NoAutostartFolderMeansNoJobs)
{
    EXPECT_TRUE(LoginItems::copyAllJobDictionaries().isEmpty());
}

TEST_F(LoginItemsTest, ExecQuotesCharactersTheLauncherWouldReadItself)
{
    const QString odd = home.filePath("A $b \"c\" 100%/LoginItems");
    QDir().mkpath(odd);
    ASSERT_TRUE(QFile::rename(QFileInfo(loginItems + "/TavrikLoginHelper.app").absoluteFilePath(),
                              odd + "/TavrikLoginHelper.app"));
    ASSERT_TRUE(LoginItems::setEnabled(helperId, true, odd));

    QFile file(entryPath(helperId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Worked through: "$b" gains one backslash as a quoted argument, and the file's string
    // escaping then doubles that backslash, which gives two backslashes before "$". The quotes
    // around c are escaped the same way, and "%" is doubled so the launcher does not read it as a
    // field code.
    const QString expected = "Exec=\"" + home.path() + "/A \\\\$b \\\\\"c\\\\\" 100%%/LoginItems"
                             + "/TavrikLoginHelper.app/Contents/MacOS/TavrikLoginHelper\"";
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).split('\n').contains(expected));
}
