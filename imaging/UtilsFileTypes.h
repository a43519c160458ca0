#pragma once
// Telling an image file's format from its first byte, its extension or both, and the extension
// each format is written under.

#include <QByteArray>
#include <QString>

namespace Utils {

// "tiff", "bmp", "gif", "jpg", "png", and "jpg" for JPEG 2000 too; empty for other numbers.
QString getImageExtensionString(unsigned fileType);
// Exact and case-sensitive; anything unknown is PNG.
unsigned getImageFileTypeFromExtension(const QString& extension);
// By the first byte alone; unknown bytes and empty data are PNG.
unsigned getImageFileTypeFromData(const QByteArray& data);
// By the file's first byte, else by its extension. Only a regular file is read: a named pipe
// would hold the call for good, so anything else is typed by its extension alone.
unsigned getImageFileTypeFromPath(const QString& path);
// The same from the file's first bytes, already read.
unsigned getImageFileTypeFromHead(const QString& path, const QByteArray& head);

// Up to `length` first bytes of the regular file at the path; empty for anything else, or when
// it cannot be read.
QByteArray headOfRegularFile(const QString& path, qsizetype length);

} // namespace Utils
