#pragma once
// Kinds of files told by their names alone, the way the desktop tells them: the MIME type that a
// file name's extension maps to, and what that type is a kind of. The content is never read.

#include <QString>

namespace FileKinds {

// Document types that carry the image kind but are drawings or layered documents, not pictures.
inline const QString svgType = QStringLiteral("image/svg+xml");
inline const QString compressedSvgType = QStringLiteral("image/svg+xml-compressed");
inline const QString illustratorType = QStringLiteral("application/illustrator");
inline const QString photoshopType = QStringLiteral("image/vnd.adobe.photoshop");

// The preferred type for the extension of a file name ("image/png"); empty when the name has no
// extension (a leading dot only marks a hidden file) or none is known for it.
QString preferredTypeForFileName(const QString& fileName);

bool conformsToImage(const QString& type);
bool conformsToText(const QString& type);

// A folder the desktop treats as one item: a bundle, which holds Contents/Info.plist.
bool isFilePackage(const QString& folderPath);

} // namespace FileKinds
