#pragma once
// Moving items between folders, grouping them into a new folder, and the Trash; volumes are
// mount points.

#include <QString>
#include <QStringList>

namespace Utils {

// Moves each item into the folder under its own name, replacing what stands there.
void moveOneOrMultipleFiles_to(const QStringList& paths, const QString& folder);
// Groups the items into a new folder of that name beside the first item (a free name when
// something stands there); a name that is not a plain folder name is refused.
void moveSelectedFilesIntoFolder_userEnteredFolderName(const QStringList& paths, const QString& name);
// Makes the folder and moves every item, folders with all they hold, into it.
void createfolder_AndPutFilesThere(const QString& folder, const QStringList& paths);
// Ejects the volumes among the paths and moves everything else to the Trash.
void trashFiles(const QStringList& paths);

bool checkIfVolumeIsRemovable(const QString& path);
// A mount point of a local file system.
bool checkIfPathIsAVolume(const QString& path);
// Whether both paths lie on the same mounted file system.
bool checkIfMoveToSameVolume_moveDest(const QString& path, const QString& destination);

} // namespace Utils
