#pragma once
// Mounted volumes: what counts as one, where a path's volume is rooted, and ejecting a
// removable one through the desktop's disk service.

#include <QString>

namespace Volumes {

// The path is the mount point of a mounted file system (its canonical form is the root).
bool isMountPoint(const QString& path);
// A mount point other than the root file system whose device is removable or that the desktop
// mounted for the user (under /media or /run/media).
bool isRemovableMountPoint(const QString& path);
// A mount point whose file system lives on this machine (not a network share).
bool isLocalMountPoint(const QString& path);
// The mount point holding the path, or its nearest existing ancestor; empty when none.
QString mountRoot(const QString& path);
// Unmounts and ejects the volume at the mount point; false when no tool could do it.
bool eject(const QString& mountPoint);

} // namespace Volumes
