#include "Defaults.h"
#include "PropertyList.h"
#include "TestHome.h"

#include <QDateTime>
#include <QTimeZone>
#include <QFile>

using DefaultsTest = FreshHomeTest;

TEST_F(DefaultsTest, AbsentKeyIsToldApartFromStoredNo)
{
    Defaults& d = Defaults::standard();
    EXPECT_FALSE(d.contains("saveImgsToPics"));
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
    EXPECT_EQ(readPropertyList(file.fileName())->toMap().value("x").toString(), "y");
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

TEST(PropertyList, AStringHoldingANulCharacterReadsWithoutEndingTheProgram)
{
    const QByteArray document = QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>640x")
                                + QByteArray(4, '\0') + "480</string></array></plist>";
    const auto parsed = parsePropertyList(document);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->toList().value(0).toString().startsWith("640x"));
}
