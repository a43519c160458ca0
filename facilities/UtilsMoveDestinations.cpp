/*
 * Keeps three string lists in Application Support: excluded program identifiers, recent
 * destinations and user-added destinations. Each is stored as a property-list array, next to the
 * fixed standard destinations. Every path getter makes the folder, and an empty file when none is
 * there. readPathListPlist turns anything but an array into an empty list. The move destinations
 * are the standard folders followed by the user-added ones that still exist on disk.
 */
#include "UtilsMoveDestinations.h"

#include "PropertyList.h"
#include "UtilsFolders.h"
#include "UtilsWorkFolder.h"

#include <QDir>
#include <QFileInfo>

namespace Utils {

namespace {

// A new list file starts as an empty dictionary, which readers take for an empty list.
QString listPlistPath(const QString& name)
{
    const QString folder = applicationSupportFolder();
    // Runs on every path request, so a deleted Application Support folder is remade.
    QDir().mkpath(folder);
    const QString path = folder + "/" + name;
    if (!itemExistsAtPath(path))
        writePropertyList(path, QVariantMap());
    return path;
}

QStringList existingOnly(const QStringList& paths)
{
    QStringList kept;
    for (const QString& path : paths)
        if (itemExistsAtPath(path))
            kept << path;
    return kept;
}

} // namespace

QStringList readPathListPlist(const QString& path)
{
    const auto root = readPropertyList(path);
    // The seeded empty dictionary is not a list, so a fresh file reads as an empty list, as does
    // an unreadable one.
    if (!root || root->typeId() != QMetaType::QVariantList)
        return {};
    return root->toStringList();
}

QStringList getAllFixedDirectoriesForFileMove()
{
    // The order differs from defFileMoveDestPaths, and Documents comes from the home folder here.
    return {getDesktopFolderPath(), checkAndReturnHomeFolderPath() + "/Documents", getPicturesFolderPath(),
            getMusicFolderPath(), getMoviesFolderPath(), getDownloadsFolderPath()};
}

QStringList defFileMoveDestPaths(bool standardFolders)
{
    const QStringList standard{getDesktopFolderPath(), getDocumentsFodlerPath(), getMoviesFolderPath(),
                               getMusicFolderPath(),   getPicturesFolderPath(),  getDownloadsFolderPath()};
    if (standardFolders)
        return standard;
    QStringList rebuilt;
    for (const QString& path : standard)
        rebuilt << nonSandboxPathFor(QFileInfo(path).fileName());
    return rebuilt;
}

QString nonSandboxPathFor(const QString& name)
{
    return checkAndReturnHomeFolderPath() + "/" + name;
}

QString getMeMoveDirPathByIndex(int index)
{
    const QStringList paths = defFileMoveDestPaths(true);
    // With the standard order, index 4 gives Pictures; -1 or 6 gives an empty string.
    return index >= 0 && index < paths.size() ? paths[index] : QString();
}

QStringList createMoveDestArr()
{
    // The standard folders are not filtered for existence; only the user-added ones are.
    return defFileMoveDestPaths(true) + existingOnly(readPathListPlist(pathForDestPlist()));
}

constexpr qsizetype maxRecentDestinations = 3;

void updateRecentDestnsPlistWithPath(const QString& path)
{
    const QString file = pathForRecentDestnsPlist();
    QStringList recent = readPathListPlist(file);
    // A path counts as known when it is already a recent, a user-added, a standard or a rebuilt
    // standard destination.
    const bool known = recent.contains(path) || readPathListPlist(pathForDestPlist()).contains(path) ||
                       defFileMoveDestPaths(true).contains(path) || defFileMoveDestPaths(false).contains(path);
    // Nothing is written when the path is known and the list is already within the limit.
    if (known && recent.size() <= maxRecentDestinations)
        return;
    if (!known)
        recent << path;
    // Never more than the newest three, also of a longer list another version or the user wrote.
    if (recent.size() > maxRecentDestinations)
        recent = recent.mid(recent.size() - maxRecentDestinations);
    // Paths that no longer exist are dropped on writing, so the file may end with fewer than
    // three. A new path that does not exist is dropped too.
    writePropertyList(file, existingOnly(recent));
}

void updateExlAppsPlistWithBundleId_remove(const QString& bundleIdentifier, bool remove)
{
    const QString file = pathForExlAppsPlist();
    QStringList identifiers = readPathListPlist(file);
    // removeAll drops every copy of the identifier, and an identifier is added only when absent.
    // The file is rewritten even when nothing changed.
    if (remove)
        identifiers.removeAll(bundleIdentifier);
    else if (!identifiers.contains(bundleIdentifier))
        identifiers << bundleIdentifier;
    writePropertyList(file, identifiers);
}

QStringList exclBndlIDAppsArray()
{
    return readPathListPlist(pathForExlAppsPlist());
}

QStringList imgEditingAppsToExcl()
{
    return {"com.adobe", "com.pixelmatorteam", "com.bohemiancoding"};
}

QString pathForExlAppsPlist()
{
    return listPlistPath("exclAppList.plist");
}

QString pathForRecentDestnsPlist()
{
    return listPlistPath("recentDest.plist");
}

QString pathForDestPlist()
{
    return listPlistPath("userDest.plist");
}

} // namespace Utils
