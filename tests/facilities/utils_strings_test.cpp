/*
 * Table tests for the string helpers of Utils: hex colour parsing, rounding floats away from zero,
 * reversal with case swapping, splitting into chunks by a regular expression, percent escaping and
 * URL query building, and looking up a class name among QObjects.
 */
#include "Utils.h"

#include <QDateTime>
#include <QTimer>
#include <gtest/gtest.h>

TEST(UtilsStrings, ColorWithHex)
{
    struct Case {
        const char* text;
        ColorRGBA expected;
    };
    // Leading "#" signs (one or two) and "0x" are skipped and each channel is divided by 255;
    // "#12zz" reads only "12", which lands in blue as 0x12/255; text with no hex digits gives
    // opaque black, and alpha is 1 in every case.
    const Case cases[] = {
        {"#FF8000", {1.0f, float(128 / 255.0), 0.0f, 1.0f}},
        {"FF8000", {1.0f, float(128 / 255.0), 0.0f, 1.0f}},
        {"##00ff00", {0, 1, 0, 1}},
        {"0x0000FF", {0, 0, 1, 1}},
        {"#12zz", {0, 0, float(0x12 / 255.0), 1}},  // the readable prefix only
        {"nothing", {0, 0, 0, 1}},
        {"", {0, 0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::colorWithHex(c.text), c.expected) << c.text;
}

TEST(UtilsStrings, RoundedFloatRoundsAwayFromZero)
{
    // Any fraction moves the value to the next whole number away from zero, so 2.01 gives 3 and
    // -0.2 gives -1, while -0.0 is written "0" with no sign.
    const std::pair<float, const char*> cases[] = {{2.0f, "2"},  {2.01f, "3"},  {2.1f, "3"}, {-2.1f, "-3"},
                                                   {-0.0f, "0"}, {-0.2f, "-1"}, {0.0f, "0"}, {1234567.0f, "1234567"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Utils::roundedFloat(value), text) << value;
}

TEST(UtilsStrings, ReverseSwapsCaseByCharacter)
{
    // Digits keep their case-less form while each letter changes case: "abC1" gives "1cBA".
    EXPECT_EQ(Utils::reverseStr("abC1"), "1cBA");
    EXPECT_EQ(Utils::reverseStr(""), "");
    // A letter with a combining accent stays one character, accent after its letter.
    EXPECT_EQ(Utils::reverseStr(QString::fromUtf8("xe\u0301")), QString::fromUtf8("E\u0301X"));
    // A character outside the Basic Multilingual Plane is moved as a whole, so its surrogate pair
    // is not split or swapped.
    EXPECT_EQ(Utils::reverseStr(QString::fromUtf8("a\U0001F600")), QString::fromUtf8("\U0001F600A"));
}

TEST(UtilsStrings, SplitAndRandomize)
{
    // Matches "ab", "cd", "ef", "gh", "ij": the fourth is doubled around U+0001.
    EXPECT_EQ(Utils::splitSrt_withChunk("abcdefghij", ".{1,2}"),
              QString("BADCFE") + "HG" + QChar(1) + "HG" + "JI");
    // A pattern that is not a valid regular expression gives an empty result.
    EXPECT_EQ(Utils::splitSrt_withChunk("abc", "("), "");
    EXPECT_EQ(Utils::randomizeStr("fourteen chars"), "");  // 14 characters: an invalid chunk size
    EXPECT_FALSE(Utils::randomizeStr("a text of thirty characters!!").isEmpty());
    // 16 characters: reversed "PONMLKJIHGFEDCBA" in pieces of one, the fourth doubled, reversed
    // again, then in pieces of two.
    EXPECT_EQ(Utils::randomizeStr("abcdefghijklmnop"),
              QString("badcfehg") + QChar(1) + "hgjilk" + QChar(1) + "mnmpo");
}

TEST(UtilsStrings, PercentEscaping)
{
    // The table holds exactly the 18 reserved characters of the third case below, each mapped to
    // its upper-case hex escape.
    EXPECT_EQ(Utils::percentForSpecialChars().size(), 18);
    EXPECT_EQ(Utils::percentForSpecialChars().value('['), "%5B");
    // Letters, digits, "-", "_", "." and "~" pass unchanged; a space and "%" are escaped too, and
    // a non-ASCII character becomes its UTF-8 bytes, so "é" gives %C3%A9.
    const std::pair<const char*, const char*> cases[] = {
        {"plain-text_1.~", "plain-text_1.~"},
        {"a b", "a%20b"},
        {"!#$&'()*+,/:;=?@[]", "%21%23%24%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
        {"100%", "100%25"},
        {"é", "%C3%A9"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(Utils::percentEscapedString(QString::fromUtf8(text)), escaped) << text;

    // Keys and values are both escaped, "=" joins each pair and "&" separates pairs; a number such
    // as 1 is written as text.
    EXPECT_EQ(Utils::urlQueryFromDictionary({}), "");
    EXPECT_EQ(Utils::urlQueryFromDictionary({{"a key", "x&y"}}), "a%20key=x%26y");
    EXPECT_EQ(Utils::urlQueryFromDictionary({{"a", 1}, {"b", "two"}}), "a=1&b=two");

    // A value that is not text is written as its description.
    const std::pair<QVariant, QString> values[] = {
        {QVariantList{"a", "b c", 3}, "(\n    a,\n    \"b c\",\n    3\n)"},
        {QStringList{}, "(\n)"},
        {QVariantList{QVariantList{"x"}, QVariantMap{{"k", true}}}, "(\n    (\n        x\n    ),\n    {\n        k = 1;\n    }\n)"},
        {true, "1"},
        {0.5, "0.5"},
        {QByteArray("\x01\x02\x03\x04\x05", 5), "<01020304 05>"},
        {QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5), Qt::UTC), "2026-12-12 10:30:05 +0000"},
    };
    // Descriptions nest with four spaces of indent per level: lists in parentheses, maps in braces
    // with "key = value;", text with spaces in quotes, true as 1, bytes as hex in groups of four,
    // and dates in UTC with a +0000 offset.
    for (const auto& [value, text] : values)
        EXPECT_EQ(Utils::urlQueryFromDictionary({{"v", value}}), "v=" + Utils::percentEscapedString(text))
            << text.toStdString();
    // The same list description as it appears escaped: newlines as %0A, the four-space indent as
    // %20 four times, and the comma as %2C.
    EXPECT_EQ(Utils::urlQueryFromDictionary({{"list", QStringList{"a", "b"}}}), "list=%28%0A%20%20%20%20a%2C%0A%20%20%20%20b%0A%29");
}

TEST(UtilsStrings, ContainsClass)
{
    QObject object;
    QTimer timer;
    // Matched by class name: a QTimer in the list is found, a plain QObject is not a QTimer, and
    // an empty list never matches.
    EXPECT_TRUE(Utils::containsClass_classTosearch({&object, &timer}, "QTimer"));
    EXPECT_FALSE(Utils::containsClass_classTosearch({&object}, "QTimer"));
    EXPECT_FALSE(Utils::containsClass_classTosearch({}, "QObject"));
}
