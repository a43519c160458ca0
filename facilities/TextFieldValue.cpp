/*
 * Reads a field's leading number with one pattern, turning no match or an infinite value into 0;
 * the integer and side-limit helpers build on that reading.
 */
#include "TextFieldValue.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

double textFieldDoubleValue(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(0).trimmed().toDouble();
    return std::isfinite(value) ? value : 0;
}

long textFieldIntegerValue(const QString& text)
{
    const double value = std::trunc(textFieldDoubleValue(text));
    constexpr double limit = double(std::numeric_limits<int>::max());
    // Clamping to the int range keeps huge input bounded: "1e20" gives 2147483647.
    return long(std::clamp(value, -limit, limit));
}

QString sideTextWithin(const QString& text, double limit)
{
    if (textFieldDoubleValue(text) <= limit)
        return text;
    const QString shorter = text.left(text.size() - 1);
    // With limit 100, "5000" drops to "500", still too large, so "100" comes back.
    return textFieldDoubleValue(shorter) > limit ? QString::number(long(limit)) : shorter;
}
