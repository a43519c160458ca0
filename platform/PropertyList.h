#pragma once
// XML property lists, read and written through libplist. Values map onto QVariant:
// bool, integer (qint64), real (double), string (QString), data (QByteArray), date (QDateTime),
// array (QVariantList) and dictionary (QVariantMap).

#include <QString>
#include <QVariant>
#include <optional>

// The file's root value, or nothing when it is missing or not a property list.
std::optional<QVariant> readPropertyList(const QString& path);

// Writes through a temporary file and a rename; false leaves any old file untouched.
bool writePropertyList(const QString& path, const QVariant& root);

// The same conversions on text, for callers that hold the document in memory.
std::optional<QVariant> parsePropertyList(const QByteArray& document);
QByteArray propertyListXml(const QVariant& root);
