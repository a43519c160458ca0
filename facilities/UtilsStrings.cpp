#include "UtilsStrings.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <cmath>
#include <limits>

namespace Utils {

ColorRGBA colorWithHex(const QString& hex)
{
    QString digits = QString(hex).remove('#').trimmed();
    if (digits.startsWith("0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    qsizetype end = 0;
    while (end < digits.size() && isxdigit(digits[end].toLatin1()))
        ++end;
    bool ok = false;
    qulonglong value = digits.left(end).toULongLong(&ok, 16);
    // Too many digits read as the largest value rather than wrapping around.
    if (!ok && end > 0)
        value = std::numeric_limits<quint32>::max();
    value = std::min<qulonglong>(value, std::numeric_limits<quint32>::max());
    return {float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0), float((value & 0xFF) / 255.0),
            1.0f};
}

QString roundedFloat(float value)
{
    const double rounded = value >= 0 ? std::ceil(double(value)) : std::floor(double(value));
    // Adding 0 turns a negative zero into zero, so nothing shows "-0".
    return QString::number(rounded + 0.0, 'f', 0);
}

QString reverseStr(const QString& text)
{
    QList<QString> sequences;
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
        if (index == 3)
            result += piece + QChar(0x0001);
        result += piece;
    }
    return result;
}

QString randomizeStr(const QString& text)
{
    const QString reversed = reverseStr(text);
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
    const QString escaped = QString::fromLatin1(QUrl::toPercentEncoding(text, reserved));
    QString result;
    for (const QChar c : escaped)
        result += percentForSpecialChars().value(c, QString(c));
    return result;
}

QString urlQueryFromDictionary(const QVariantMap& dictionary)
{
    QString query;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        query += QStringLiteral("%1%2=%3")
                     .arg(query.isEmpty() ? QString() : QStringLiteral("&"), percentEscapedString(it.key()),
                          percentEscapedString(it.value().toString()));
    return query;
}

} // namespace Utils
