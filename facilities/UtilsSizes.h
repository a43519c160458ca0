#pragma once
// Sizes on disk, item counts and free space.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Utils {

// Bytes allocated to the item itself; 0 for a folder or when it cannot be read.
quint64 fileSizeAtPath(const QString& path);
// Bytes allocated to every visible item below the folder, at any depth.
quint64 folderSize(const QString& path);
// Each path's own size, plus its contents for a folder.
quint64 multipleItemsSize(const QStringList& paths);
// Decimal units as a file manager shows them: "Zero KB", "1 byte", "12 KB", "1.5 MB", "1.25 GB".
QString getHumanReadableSizeFrom(quint64 bytes);
// The readable size of the items; "n/a" for none.
QString getTheSizeOfItemsInArr(const QStringList& paths);
// Files and folders below the folder at any depth, hidden ones included.
quint64 getNumberOfFilesInFolder(const QString& path);
// Each path counts one, a folder adds what it holds.
quint64 getNumberOfFilesInArrPlusSubDir(const QStringList& paths);
// Whether the bytes fit, strictly, in the space free for the user on the path's file system.
bool checkIfTheresEnoughSpaceForNumberOfBytes_OfFileSystemForPath(quint64 bytes, const QString& path);

// Hidden from the file manager, for callers that already know whether the path is a folder
// (the answer does not depend on it here: a leading dot hides files and folders alike).
bool isPathInvisible(const QString& path, bool isFolder);

} // namespace Utils
