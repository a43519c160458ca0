/*
 * String and number helpers: hex colour parsing, away-from-zero rounding, a grapheme-wise reversal
 * that swaps case, two scrambles built on that reversal, a class-name search over objects, and
 * percent-escaped URL queries. The query builder renders each value through a plain-text
 * property-list description, then escapes keys and values. Reserved URL characters always come out
 * as uppercase percent codes.
 */
#include "UtilsStrings.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Utils {

ColorRGBA colorWithHex(const QString& hex)
{
    // '#' is removed anywhere in the text, and only after that is surrounding space trimmed.
    QString digits = QString(hex).remove('#').trimmed();
    if (digits.startsWith("0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    qsizetype end = 0;
    // Only the leading run of hex digits is read: "FF80zz" reads as 0xFF80, which gives red 0,
    // green 0xFF and blue 0x80.
    while (end < digits.size() && isxdigit(digits[end].toLatin1()))
        ++end;
    bool ok = false;
    // No digits at all gives 0, which is black.
    qulonglong value = digits.left(end).toULongLong(&ok, 16);
    // Too many digits read as the largest value rather than wrapping around.
    if (!ok && end > 0)
        value = std::numeric_limits<quint32>::max();
    // The masks below ignore everything above bit 23, and alpha is always 1.
    value = std::min<qulonglong>(value, std::numeric_limits<quint32>::max());
    return {float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0), float((value & 0xFF) / 255.0),
            1.0f};
}

QString roundedFloat(float value)
{
    // Ceiling for positive values and floor for negative ones moves every fraction away from zero,
    // so -0.5 becomes -1.
    const double rounded = value >= 0 ? std::ceil(double(value)) : std::floor(double(value));
    // Adding 0 turns a negative zero into zero, so nothing shows "-0".
    return QString::number(rounded + 0.0, 'f', 0);
}

QString reverseStr(const QString& text)
{
    QList<QString> sequences;
    // Cutting at grapheme boundaries keeps combining marks and surrogate pairs with their base
    // character, so they stay intact when the order is reversed.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        sequences.append(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    QString reversed;
    reversed.reserve(text.size());
    for (auto it = sequences.crbegin(); it != sequences.crend(); ++it)
        reversed += it->front().isUpper() ? it->toLower() : it->toUpper();
    return reversed;
}

QString splitSrt_withChunk(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return {};
    QString result;
    int index = 0;
    for (auto it = expression.globalMatch(text); it.hasNext(); ++index) {
        const QString piece = reverseStr(it.next().captured());
        // The fourth match (index 3) is appended twice with U+0001 between the copies. Matches a,
        // b, c, d, e give their reversals in order with d doubled.
        if (index == 3)
            result += piece + QChar(0x0001);
        result += piece;
    }
    return result;
}

QString randomizeStr(const QString& text)
{
    const QString reversed = reverseStr(text);
    // Chunk lengths are the whole-number fifteenth and eighth of the length. A 30-character text
    // is cut into pieces of up to 2, then of up to 3.
    const QString chunked = splitSrt_withChunk(reversed, QStringLiteral(".{1,%1}").arg(reversed.size() / 15));
    return splitSrt_withChunk(reverseStr(chunked), QStringLiteral(".{1,%1}").arg(reversed.size() / 8));
}

bool containsClass_classTosearch(const QObjectList& objects, const QString& className)
{
    for (const QObject* object : objects)
        if (object && className == QLatin1String(object->metaObject()->className()))
            return true;
    return false;
}

const QHash<QChar, QString>& percentForSpecialChars()
{
    // A function-local static: it is built on the first call and shared by every later call.
    static const QHash<QChar, QString> table = [] {
        QHash<QChar, QString> codes;
        for (const QChar c : QStringLiteral("!#$&'()*+,/:;=?@[]"))
            codes.insert(c, QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar('0')).toUpper());
        return codes;
    }();
    return table;
}

QString percentEscapedString(const QString& text)
{
    const QByteArray reserved = QByteArrayLiteral("!#$&'()*+,/:;=?@[]");
    // The reserved characters are kept out of the encoding here, then replaced by their codes
    // below, so they still end up escaped.
    const QString escaped = QString::fromLatin1(QUrl::toPercentEncoding(text, reserved));
    QString result;
    for (const QChar c : escaped)
        result += percentForSpecialChars().value(c, QString(c));
    return result;
}

namespace {

// A string inside a list or dictionary stands bare when it is a plain word, else in quotes.
QString describedString(const QString& text)
{
    // Plain means non-empty and made only of ASCII letters, digits or _$.:/-. An empty string is
    // therefore written as a pair of quotes.
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber() || QStringLiteral("_$.:/-").contains(c));
    });
    if (plain)
        return text;
    QString quoted = text;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again.
    quoted.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
    return '"' + quoted + '"';
}

// The text form of a value in the old plain-text property-list style: a list "(", its items
// one a line, indented and separated by commas, ")"; a dictionary "{", "key = value;" lines,
// "}"; truth as 1 or 0, dates in UTC, data as hex words in angle brackets.
QString description(const QVariant& value, int depth, bool nested)
{
    // Items sit four spaces per level deeper than their closing bracket.
    const QString inner = QString(4 * (depth + 1), ' ');
    const QString outer = QString(4 * depth, ' ');
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QByteArray: {
        const QByteArray hex = value.toByteArray().toHex();
        QString words;
        // The hex is grouped in 8-digit words of 4 bytes each: 5 bytes give one 8-digit word and
        // one 2-digit word.
        for (qsizetype i = 0; i < hex.size(); i += 8)
            words += (i ? QStringLiteral(" ") : QString()) + QString::fromLatin1(hex.mid(i, 8));
        return '<' + words + '>';
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << inner + description(item, depth + 1, true);
        // An empty list still spans two lines: "(" and then the closing bracket at the outer
        // indent.
        return items.isEmpty() ? QStringLiteral("(\n") + outer + ')'
                               : QStringLiteral("(\n") + items.join(QStringLiteral(",\n")) + '\n' + outer + ')';
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QString text = QStringLiteral("{\n");
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            text += inner + describedString(it.key()) + " = " + description(it.value(), depth + 1, true) + ";\n";
        return text + outer + '}';
    }
    default:
        // Only strings inside a list or dictionary get quoted. A top-level string, or any other
        // type, uses its toString text, which is empty for types that cannot convert.
        return nested && value.typeId() == QMetaType::QString ? describedString(value.toString()) : value.toString();
    }
}

} // namespace

QString urlQueryFromDictionary(const QVariantMap& dictionary)
{
    QString query;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        query += QStringLiteral("%1%2=%3")
                     .arg(query.isEmpty() ? QString() : QStringLiteral("&"), percentEscapedString(it.key()),
                          percentEscapedString(description(it.value(), 0, false)));
    return query;
}

} // namespace Utils
