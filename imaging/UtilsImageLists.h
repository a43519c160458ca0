#pragma once
// Which dropped files are images, and in what order they are listed.

#include <QString>
#include <QStringList>

namespace Utils {

enum FileKind : int {
    FileKindImage = 1,
    FileKindText = 2,
    FileKindFolder = 333,  // a folder that is not a package
    FileKindOther = 777,
};

// Decided by the name's extension alone (a missing file with an image extension is an image),
// except that a plain folder is never an image.
int determineFileType(const QString& path);
// The image paths, in file-manager order.
QStringList getImagesOnlyFromArrPaths(const QStringList& paths);
// The locale's order, case-insensitive, numbers by value: "img 2" before "img 10", "élan" before "Zoo".
QStringList sortArrayInAlphabeticalOrderByFileName(const QStringList& paths);

} // namespace Utils
