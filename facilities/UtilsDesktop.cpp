/*
 * Records the current desktop picture and the two before it in a property list kept in a "QZ_WP"
 * folder under Application Support, and sets the desktop picture. The path getter seeds a missing
 * file through the save function with three empty entries. So when the folder can be made, a
 * reader always finds a file.
 */
#include "UtilsDesktop.h"

#include "DesktopPicture.h"
#include "Log.h"
#include "PropertyList.h"
#include "UtilsFolders.h"
#include "UtilsNames.h"
#include "UtilsWorkFolder.h"

#include <QDir>

namespace Utils {

QString appSupportPath()
{
    return applicationSupportFolder();
}

QString pathForWPFolder()
{
    QDir().mkpath(appSupportPath());
    // createFolderAtPath makes only the last component, which is why the base folder is made with
    // mkpath just above.
    return createFolderAtPath(appSupportPath() + "/QZ_WP");
}

QString getWallpapersPlistPath()
{
    const QString folder = pathForWPFolder();
    if (folder.isEmpty())
        return {};
    const QString path = folder + "/WPs.plist";
    if (!itemExistsAtPath(path))
        saveChangesToWPPlist_oldWP1path_oldWP2path({}, {}, {});
    return path;
}

QVariantMap getWallpapersPlistDictionaryValues()
{
    // A missing or unreadable file, or a root that is not a dictionary, gives an empty map.
    return readPropertyList(getWallpapersPlistPath()).value_or(QVariant()).toMap();
}

void saveChangesToWPPlist_oldWP1path_oldWP2path(const QString& current, const QString& old1, const QString& old2)
{
    const QString folder = pathForWPFolder();
    // Without its folder the history is not written at all, rather than into the root folder.
    if (folder.isEmpty())
        return;
    writePropertyList(folder + "/WPs.plist",
                      QVariantMap{{currentWallpaperKey, current}, {oldWallpaper1Key, old1}, {oldWallpaper2Key, old2}});
}

void setAsDesktopWP(const QString& path)
{
    QString error;
    // A failure is only logged; the user sees nothing.
    if (!DesktopPicture::set(path, &error))
        logLine("DesktopImgCouldn'tBeSet %s", qPrintable(error));
}

} // namespace Utils
