/*
 * Checks OnlyIntegerValueFormatter, both called directly and as the validator of a QLineEdit. The
 * beep handler is replaced with a counter, so every refused edit that beeps can be counted. The
 * table pins down which partial strings are taken, which are refused silently, and which are
 * refused with a beep.
 */
#include "Beep.h"
#include "OnlyIntegerValueFormatter.h"

#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class FormatterTest : public ::testing::Test {
protected:
    OnlyIntegerValueFormatter formatter;
    int beeps = 0;
    // The handler is put back to null in TearDown, so the counter does not outlive the fixture
    // that owns it.
    void SetUp() override { setBeepHandler([this] { ++beeps; }); }
    void TearDown() override { setBeepHandler(nullptr); }
};

TEST_F(FormatterTest, PartialStringTable)
{
    struct Case {
        const char* text;
        bool accepted;
        bool beeps;
    };
    // For example, "12345" is refused silently because it is one digit over the default length of
    // four. A letter beeps. A sign, or whitespace around the digits, is taken. A leading zero is
    // refused without a beep.
    const Case cases[] = {
        {"", true, false},       {"1234", true, false},   {"12345", false, false}, {"0", false, false},
        {"012", false, false},   {"12a", false, true},    {"a", false, true},      {"-5", true, false},
        {" 7", true, false},     {"7 ", true, false},     {"+5", true, false},     {"-", false, true},
        {" ", false, true},      {"1 2", false, true},    {"\t\n9", true, false},  {"99999999999", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        beeps = 0;
        EXPECT_EQ(formatter.isPartialStringValid(QString::fromUtf8(c.text)), c.accepted);
        EXPECT_EQ(beeps, c.beeps ? 1 : 0);
    }
}

TEST_F(FormatterTest, MaximumLengthIsAdjustable)
{
    EXPECT_EQ(formatter.maximumLength(), 4);
    formatter.setMaximumLength(6);
    EXPECT_TRUE(formatter.isPartialStringValid("123456"));
    EXPECT_FALSE(formatter.isPartialStringValid("1234567"));
}

TEST_F(FormatterTest, FieldRefusesEditsThatBreakTheRule)
{
    QLineEdit field;
    field.setValidator(&formatter);
    // The lone 0 is refused, so the field stays empty. Then 1 and 2 go in, x beeps, 3 and 4 fill
    // the four places, and 5 is refused silently.
    QTest::keyClicks(&field, "0");
    EXPECT_EQ(field.text(), "");
    QTest::keyClicks(&field, "12x345");
    EXPECT_EQ(field.text(), "1234");
    EXPECT_EQ(beeps, 1);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "123");
}

TEST_F(FormatterTest, TextIsItsOwnValue)
{
    QVariant value;
    // The text is kept as typed, leading zeros included.
    EXPECT_TRUE(formatter.getObjectValue_forString_errorDescription(&value, "0042", nullptr));
    EXPECT_EQ(value.toString(), "0042");
    EXPECT_EQ(formatter.stringForObjectValue(QString("17")), "17");
}

} // namespace
