#pragma once
// Zip archives made by the system's zip program, which the caller waits for.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Utils {

// Each returns the archive path when zip succeeded, else empty.
QString zipFolder_destination(const QString& folder, const QString& archive);
QString zipFile_destination(const QString& file, const QString& archive);
QString zipFileORFolder_destination_isThisFolder(const QString& path, const QString& archive, bool isFolder);
// The items must share one folder: zip runs there and names them relative to it.
QString zipMultipleFiles_zipDestPath(const QStringList& paths, const QString& archive);

// A zip run described without starting it: {"zipArgs", "curentDirPath", "byteSizeNum"}; empty for
// no paths or items in different folders.
QVariantMap getZipArgumentsForFileOrFolderAtPath_destPath_arrOfFilePaths(const QString& path, const QString& archive,
                                                                         const QStringList& paths);

// A name as a zip include pattern that matches only itself.
QString zipPatternForName(const QString& name);

} // namespace Utils
