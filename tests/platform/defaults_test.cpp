/*
 * Tests the settings store and the property-list reader and writer beneath it. Defaults keeps
 * named values in a plist file under the home's .config folder, tells absent keys from stored
 * false ones, and rereads what it wrote. A file it cannot use (damaged, the wrong root kind,
 * nested too deep or too large) is renamed aside with a log line, and the next write replaces it
 * with fresh settings. The parser bounds nesting depth and input size before it builds any values,
 * and each value kind survives a round trip.
 */
#include "Defaults.h"
#include "Log.h"
#include "PropertyList.h"
#include "TestHome.h"

#include <QDateTime>
#include <QTimeZone>
#include <QFile>

namespace {

// Builds an XML plist of empty arrays nested `levels` deep.
QByteArray nestedArrays(int levels)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels) +
           QByteArray("</array>").repeated(levels) + "</plist>";
}

// A valid list of that many strings of 1000 characters.
QByteArray listOfStrings(int count)
{
    // Each string adds a little over 1000 bytes, so 1000 strings fit under maxPropertyListBytes
    // and 1100 exceed it, as AFileOverTheSizeBoundIsNotRead asserts.
    return propertyListXml(QVariantList(count, QString(1000, 'x')));
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper, and the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so tests can compare content directly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using DefaultsTest = FreshHomeTest;

TEST_F(DefaultsTest, AbsentKeyIsToldApartFromStoredNo)
{
    Defaults& d = Defaults::standard();
    EXPECT_FALSE(d.contains("saveImgsToPics"));
    // An absent key and a stored false both read as false; only contains() tells them apart.
    EXPECT_FALSE(d.boolForKey("saveImgsToPics"));
    d.setBool("saveImgsToPics", false);
    EXPECT_TRUE(d.contains("saveImgsToPics"));
    EXPECT_FALSE(d.boolForKey("saveImgsToPics"));
}

TEST_F(DefaultsTest, ValuesSurviveARestartInTheConfigFolder)
{
    Defaults::standard().setValue("totalImgsSaved", 51);
    Defaults::standard().setValue("lastSavePaneUrlKEY", "file:///tmp/a b");
    Defaults::standard().setBool("kDontShowIntroSlider", true);

    // A second Defaults opened on the standard path reads back what the first wrote.
    EXPECT_EQ(Defaults::standardPath(), home.filePath(".config/com.velantori.Tavrik.plist"));
    Defaults reread(Defaults::standardPath());
    EXPECT_EQ(reread.integerForKey("totalImgsSaved"), 51);
    EXPECT_EQ(reread.stringForKey("lastSavePaneUrlKEY"), "file:///tmp/a b");
    EXPECT_TRUE(reread.boolForKey("kDontShowIntroSlider"));
}

TEST_F(DefaultsTest, AnUnreadableFileStartsEmptyAndIsReplacedOnWrite)
{
    QFile file(home.filePath("broken.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();

    Defaults d(file.fileName());
    EXPECT_FALSE(d.contains("x"));
    d.setValue("x", "y");
    // The write replaces the unreadable content with a valid plist that holds the new key.
    EXPECT_EQ(readPropertyList(file.fileName())->toMap().value("x").toString(), "y");
}

TEST_F(DefaultsTest, ADamagedOrOversizedFileIsKeptAsideAndTheDefaultsApply)
{
    std::vector<std::string> log;
    setLogSink([&](const std::string& line) { log.push_back(line); });
    const QString path = home.filePath("settings.plist");
    // Six unusable files: XML cut short by 20 bytes, binary garbage, a binary-plist header
    // followed by zeros, a valid plist whose root is a list, 200000 nested levels, and a list over
    // the size bound.
    const QByteArray truncated = propertyListXml(QVariantMap{{"saveImgsToPics", true}}).chopped(20);
    const QByteArray files[] = {truncated, "garbage \x01\x02", "bplist00" + QByteArray(40, '\0'),
                                propertyListXml(QVariantList{"not", "a", "dictionary"}), nestedArrays(200000),
                                listOfStrings(1100)};
    QStringList asides;
    for (const QByteArray& content : files) {
        SCOPED_TRACE(content.left(60).toStdString());
        writeFile(path, content);
        Defaults d(path);
        EXPECT_FALSE(d.contains("saveImgsToPics"));
        // The original is gone from path, and the kept copy holds its bytes unchanged.
        EXPECT_FALSE(QFile::exists(path));
        // Kept files pile up because only path is removed after each pass. The first goes to
        // .damaged, the second to .damaged-2, the third to .damaged-3, and so on.
        asides << path + (asides.isEmpty() ? QString(".damaged") : QString(".damaged-%1").arg(asides.size() + 1));
        EXPECT_EQ(contentOf(asides.last()), content);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "Damaged settings kept as " + asides.last().toStdString());
        // The next change writes fresh settings and leaves every kept file alone.
        d.setBool("saveImgsToPics", true);
        EXPECT_TRUE(Defaults(path).boolForKey("saveImgsToPics"));
        // Removing path lets the next content be written and found damaged afresh.
        QFile::remove(path);
    }
    setLogSink({});
}

TEST(PropertyList, EveryValueKindRoundTrips)
{
    const QVariantMap root{
        {"bool", true},
        {"negative", qint64(-7)},
        {"real", 0.25},
        {"text", QString::fromUtf8("Größe 1x2")},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"date", QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5), Qt::UTC)},
        {"list", QVariantList{"select size", "100x", "x200"}},
        {"nested", QVariantMap{{"a", 1}}},
    };
    // Written as XML and parsed back. Integers come back as 64-bit, so the nested "a" is read with
    // toLongLong.
    const auto back = parsePropertyList(propertyListXml(root));
    ASSERT_TRUE(back);
    const QVariantMap map = back->toMap();
    EXPECT_EQ(map.value("bool").toBool(), true);
    EXPECT_EQ(map.value("negative").toLongLong(), -7);
    EXPECT_DOUBLE_EQ(map.value("real").toDouble(), 0.25);
    EXPECT_EQ(map.value("text").toString(), QString::fromUtf8("Größe 1x2"));
    EXPECT_EQ(map.value("data").toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(map.value("date").toDateTime(), root.value("date").toDateTime());
    EXPECT_EQ(map.value("list").toStringList(), (QStringList{"select size", "100x", "x200"}));
    EXPECT_EQ(map.value("nested").toMap().value("a").toLongLong(), 1);
}

TEST(PropertyList, NestingIsBoundedBeforeAnythingIsBuilt)
{
    // Exactly maxPropertyListDepth levels parse, and one level more fails.
    EXPECT_TRUE(parsePropertyList(nestedArrays(maxPropertyListDepth)));
    // Closing tags hidden in a comment, in a single-quoted value (which the parser does not
    // honour) or under another name open more levels than they seem to close.
    const QByteArray tooDeep[] = {
        nestedArrays(maxPropertyListDepth + 1),
        nestedArrays(200000),
        "<plist>" + QByteArray("<array><!-- </array> -->").repeated(maxPropertyListDepth + 1) + "</plist>",
        "<plist>" + QByteArray("<array x='></array>'>").repeated(maxPropertyListDepth + 1) + "</plist>",
        "<plist>" + QByteArray("<dict><key>k</key>").repeated(maxPropertyListDepth + 1) + "</plist>",
    };
    // Each document must be rejected; none may parse into a value.
    for (const QByteArray& document : tooDeep)
        EXPECT_FALSE(parsePropertyList(document)) << document.left(80).toStdString();
}

TEST_F(DefaultsTest, AFileOverTheSizeBoundIsNotRead)
{
    const QString path = home.filePath("large.plist");
    const QByteArray over = listOfStrings(1100), within = listOfStrings(1000);
    // Both bounds are asserted, so the test fails loudly if the string sizes or the limit change.
    ASSERT_GT(over.size(), maxPropertyListBytes);
    ASSERT_LT(within.size(), maxPropertyListBytes);
    writeFile(path, over);
    // The bound applies both when reading from a path and when parsing bytes already in memory.
    EXPECT_FALSE(readPropertyList(path));
    EXPECT_FALSE(parsePropertyList(over));
    writeFile(path, within);
    EXPECT_EQ(readPropertyList(path)->toList().size(), 1000);
}

TEST(PropertyList, AStringHoldingANulCharacterReadsWithoutEndingTheProgram)
{
    // Four NUL bytes sit inside the string value. Parsing must succeed and keep at least the text
    // before them.
    const QByteArray document = QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>640x")
                                + QByteArray(4, '\0') + "480</string></array></plist>";
    const auto parsed = parsePropertyList(document);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->toList().value(0).toString().startsWith("640x"));
}
