#pragma once
// Where items can be moved: the user's standard folders, the folders the user added and the
// recent ones, each list a property-list file in Application Support; and the programs whose
// drops are left alone.

#include <QString>
#include <QStringList>

namespace Utils {

// Desktop, Documents, Pictures, Music, Movies, Downloads.
QStringList getAllFixedDirectoriesForFileMove();
// Desktop, Documents, Movies, Music, Pictures, Downloads: the standard folders, or with NO each
// rebuilt as the home folder plus the folder's name.
QStringList defFileMoveDestPaths(bool standardFolders);
QString nonSandboxPathFor(const QString& name);
// 0 Desktop … 5 Downloads, as defFileMoveDestPaths; empty for any other index.
QString getMeMoveDirPathByIndex(int index);
// The standard destinations, then the user's that still exist.
QStringList createMoveDestArr();
// Remembers a folder among the last three, unless it is already a destination.
void updateRecentDestnsPlistWithPath(const QString& path);

void updateExlAppsPlistWithBundleId_remove(const QString& bundleIdentifier, bool remove);
QStringList exclBndlIDAppsArray();
QStringList imgEditingAppsToExcl();

// Each list's file, made when missing.
QString pathForExlAppsPlist();
QString pathForRecentDestnsPlist();
QString pathForDestPlist();

// The strings of a property-list array file; empty when it holds no array.
QStringList readPathListPlist(const QString& path);

} // namespace Utils
