#pragma once
// XML property lists, read and written through libplist. Values map onto QVariant:
// bool, integer (qint64), real (double), string (QString), data (QByteArray), date (QDateTime),
// array (QVariantList) and dictionary (QVariantMap).

#include <QString>
#include <QVariant>
#include <optional>

// What a document may be to be read. Settings and presets take a few kilobytes and nest two
// levels; a document beyond these bounds is damaged or hostile, and reading it whole could
// exhaust the memory or the stack of every start.
inline constexpr qint64 maxPropertyListBytes = 1 << 20;
inline constexpr int maxPropertyListDepth = 64;  // arrays and dictionaries inside one another

// The file's root value, or nothing when it is missing, not an XML property list, or beyond
// the bounds above (a file too large is not read at all).
std::optional<QVariant> readPropertyList(const QString& path);

// Writes through a temporary file and a rename; false leaves any old file untouched.
bool writePropertyList(const QString& path, const QVariant& root);

// The same conversions on text, for callers that hold the document in memory.
std::optional<QVariant> parsePropertyList(const QByteArray& document);
QByteArray propertyListXml(const QVariant& root);
