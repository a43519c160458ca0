#pragma once
// Picking a name that is free in a folder.

#include <QString>

namespace Utils {

// A NAME free in the folder: "name.ext" when free, else the first free "name N.ext" for N = 1, 2, …
// An empty extension adds no dot. A name over 255 bytes has its default name shortened to fit.
QString nameForNewFileOrFolder_defaultName_fileExtension(const QString& folder, const QString& defaultName,
                                                         const QString& extension);

} // namespace Utils
