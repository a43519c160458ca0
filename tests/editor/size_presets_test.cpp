// Size presets without a window: reading a preset string, the preset file's add and delete, and
// what a damaged file turns into.

#include "PropertyList.h"
#include "SizePresets.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using SizePresets::MissingSide;

namespace {

// One row of the parse table: the preset text, how a missing side is filled, and the size expected
// on a 1000 × 800 image.
struct ParseCase {
    const char* preset;
    MissingSide missing;
    Size expected;
};

// A parameterised fixture whose cases all run through OnA1000By800Image.
class PresetParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PresetParse, OnA1000By800Image)
{
    const ParseCase& c = GetParam();
    // The image is fixed at 1000 × 800. ImageSide fills a missing side with the image's own side,
    // so "x480" gives 1000 × 480. KeepAspect scales it by the image's ratio instead, giving 1000 ×
    // 480 / 800 = 600.
    EXPECT_EQ(SizePresets::croFrSizeFromString_imgPixSize(c.preset, {1000, 800}, c.missing), c.expected);
}

// "640x0" shows that a zero side counts as missing. "1200x100" shows that a side larger than the
// image is kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Table, PresetParse,
    ::testing::Values(ParseCase{"640x480", MissingSide::ImageSide, {640, 480}},
                      ParseCase{"640x480", MissingSide::KeepAspect, {640, 480}},
                      ParseCase{"640x", MissingSide::ImageSide, {640, 800}},
                      // 800 × (640 / 1000) in single precision is 512, not 511.99…
                      ParseCase{"640x", MissingSide::KeepAspect, {640, 512}},
                      ParseCase{"x480", MissingSide::ImageSide, {1000, 480}},
                      ParseCase{"x480", MissingSide::KeepAspect, {600, 480}},
                      ParseCase{"640x0", MissingSide::ImageSide, {640, 800}},
                      ParseCase{"640x0", MissingSide::KeepAspect, {640, 512}},
                      // Without "x" the string is a width and the height is left out.
                      ParseCase{"640", MissingSide::ImageSide, {640, 800}},
                      ParseCase{"640", MissingSide::KeepAspect, {640, 512}},
                      ParseCase{"abc", MissingSide::ImageSide, {1000, 800}},
                      // No side to keep the aspect with: the image's own size, never 0 × 0.
                      ParseCase{"abc", MissingSide::KeepAspect, {1000, 800}},
                      ParseCase{"x", MissingSide::KeepAspect, {1000, 800}},
                      ParseCase{"1200x100", MissingSide::ImageSide, {1200, 100}}));

TEST(ProportionalSide, ASideNoLongCanHoldIsNoSide)
{
    // 800 × 640 / 1000 = 512, the same height the KeepAspect case gives "640x" above.
    EXPECT_EQ(SizePresets::proportionalSide(800, 640, 1000), 512);
    // A 0 × 0 image, and a typed side far beyond any image.
    EXPECT_EQ(SizePresets::proportionalSide(0, 640, 0), 0);
    // A zero image side, where the ratio would divide by zero, gives 0.
    EXPECT_EQ(SizePresets::proportionalSide(800, 640, 0), 0);
    // A typed side of 1e30 scales to a value far beyond what fits, and the result is 0.
    EXPECT_EQ(SizePresets::proportionalSide(800, 1e30, 1000), 0);
}

TEST(ResizeTarget, NeedsBothSides)
{
    // Both strings must parse to positive numbers. A zero is refused like an empty or non-numeric
    // side.
    EXPECT_EQ(SizePresets::resizeTarget("640", "512"), (Size{640, 512}));
    EXPECT_FALSE(SizePresets::resizeTarget("", "512"));
    EXPECT_FALSE(SizePresets::resizeTarget("640", "0"));
    EXPECT_FALSE(SizePresets::resizeTarget("abc", "512"));
}

class PresetFileTest : public FreshHomeTest {
protected:
    // The file lives in the fresh test home, so each test starts without one.
    QString path() const { return home.filePath("userCropFrms.plist"); }
    // The ASSERT inside this helper ends only the helper on failure, not the test that calls it.
    void writeList(const QStringList& list) { ASSERT_TRUE(writePropertyList(path(), QVariant(list))); }
    // A missing or unreadable file reads as an empty list through value_or.
    QStringList onDisk() const { return readPropertyList(path()).value_or(QVariant()).toStringList(); }
};

TEST_F(PresetFileTest, AddsInOrderAndRefusesEmptyAndRepeated)
{
    // The file starts with only the heading entry "select size".
    writeList({"select size"});
    QStringList list;
    using R = SizePresets::AddResult;
    // A width with an empty height is stored as "100x", and an empty width with a height as
    // "x480".
    EXPECT_EQ(SizePresets::addPreset(path(), "100", "", &list), R::Added);
    EXPECT_EQ(SizePresets::addPreset(path(), "", "480", &list), R::Added);
    // "100" with an empty height builds "100x" again, which is already in the file.
    EXPECT_EQ(SizePresets::addPreset(path(), "100", "", &list), R::AlreadyExists);
    EXPECT_EQ(SizePresets::addPreset(path(), "", "", &list), R::NoValue);
    // "100x0" is accepted although it parses to the same size as "100x" (see the 640x0 cases), so
    // repeats are judged by their text.
    EXPECT_EQ(SizePresets::addPreset(path(), "100", "0", &list), R::Added);  // a different string
    EXPECT_EQ(onDisk(), (QStringList{"select size", "100x", "x480", "100x0"}));
    // The out list is given the updated list, the same as what is on disk.
    EXPECT_EQ(list, onDisk());
}

TEST_F(PresetFileTest, DeletesByTitleNeverTheHeading)
{
    writeList({"select size", "640x480", "100x", "x480"});
    QStringList list;
    // Another window removed "640x480" meanwhile: deleting "x480" must still remove "x480".
    writeList({"select size", "100x", "x480"});
    // Deletion matches the title in the file as it stands now, not a position from an earlier
    // read.
    EXPECT_TRUE(SizePresets::deletePreset(path(), "x480", &list));
    EXPECT_EQ(onDisk(), (QStringList{"select size", "100x"}));
    // The heading cannot be deleted. A title already gone returns false and leaves the file as it
    // was.
    EXPECT_FALSE(SizePresets::deletePreset(path(), "select size", &list));
    EXPECT_FALSE(SizePresets::deletePreset(path(), "640x480", &list));
    EXPECT_EQ(onDisk(), (QStringList{"select size", "100x"}));
    EXPECT_EQ(list, onDisk());
}

TEST_F(PresetFileTest, DamagedFileIsKeptAsideAndDefaultsUsed)
{
    // Three damaged forms: text that is no property list, a property list whose root is a
    // dictionary, and a list whose first entry is not the heading.
    const QByteArray damaged[] = {"not a property list", propertyListXml(QVariantMap{{"a", 1}}),
                                  propertyListXml(QVariantList{"640x480"})};
    for (const QByteArray& content : damaged) {
        SCOPED_TRACE(content.toStdString());
        // The files of the previous case, its ".damaged" copy included, are removed so each case
        // starts clean.
        for (const QString& name : QDir(home.path()).entryList({"userCropFrms.plist*"}))
            QFile::remove(home.filePath(name));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // The reader falls back to the heading alone and keeps the damaged bytes, unchanged, in
        // the ".damaged" file.
        EXPECT_EQ(SizePresets::readPresets(path()), QStringList{"select size"});
        QFile aside(path() + ".damaged");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), content);
    }
    // A second damaged file does not replace the first one kept aside.
    QFile again(path());
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.write("damaged again");
    again.close();
    // The result is not checked here, only the name that the second copy set aside is given.
    SizePresets::readPresets(path());
    EXPECT_TRUE(QFile::exists(path() + ".damaged"));
    EXPECT_TRUE(QFile::exists(path() + ".damaged-2"));
}

} // namespace
