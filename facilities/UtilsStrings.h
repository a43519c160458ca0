#pragma once
// Small string and number operations: colours from hex, rounding for display, the case-swapping
// reversal and its scrambles, and percent escaping for URL queries.

#include "ColorRGBA.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace Utils {

// "#FF8000" or "FF8000": red from bits 16-23, green 8-15, blue 0-7; unreadable text is black.
ColorRGBA colorWithHex(const QString& hex);
// No fraction digits, rounded away from zero: 2.1 gives "3", -2.1 gives "-3".
QString roundedFloat(float value);
// The characters from last to first, each with its case swapped.
QString reverseStr(const QString& text);
// The reversed matches of the pattern, the fourth one doubled around U+0001; empty for an
// invalid pattern.
QString splitSrt_withChunk(const QString& text, const QString& pattern);
// Empty for texts shorter than 15 characters.
QString randomizeStr(const QString& text);
bool containsClass_classTosearch(const QObjectList& objects, const QString& className);

// The reserved characters of a URL and their percent codes.
const QHash<QChar, QString>& percentForSpecialChars();
QString percentEscapedString(const QString& text);
// "key=value" pairs joined by "&", keys and values escaped; a value that is not text by its
// description: a list as "(", its items one an indented line separated by commas, ")".
QString urlQueryFromDictionary(const QVariantMap& dictionary);

} // namespace Utils
