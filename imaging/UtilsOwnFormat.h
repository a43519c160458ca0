#pragma once
// The format an image file is written back in, and a name for the written file that tells what
// is inside it.

#include <QString>

namespace Utils {

// The type a file's own format is written in: told by the file's signature (WebP, HEIF and
// JPEG 2000 included), else by getImageFileTypeFromPath's rule; PNG where this build cannot write
// that format, and for formats Tavrik does not write (AVIF, for one).
unsigned ownFileTypeOfFile(const QString& path);
// The same from the file's first bytes (64 tell every signature), already read.
unsigned ownFileTypeOfHead(const QString& path, const QByteArray& head);

// The name for bytes of the type written in the source's place: the source's name when its
// extension already names the type (in any case), else its base name with the type's usual
// extension ("photo.heic" written as PNG is "photo.png").
QString fileNameForType(const QString& sourcePath, unsigned fileType);

// The usual extension of the type, "jp2" for JPEG 2000; empty for unknown types.
QString usualExtensionOfType(unsigned fileType);

// Whether this build writes the type: the library may have been built without an encoder (HEIF's,
// for one).
bool canWriteFileType(unsigned fileType);

// The format's name in messages: "JPEG", "WebP"; empty for unknown types.
QString nameOfType(unsigned fileType);

} // namespace Utils
