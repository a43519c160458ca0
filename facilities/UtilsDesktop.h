#pragma once
// The desktop picture and the history of the last three, kept in Application Support.

#include <QString>
#include <QVariantMap>

namespace Utils {

// <Application Support>/<bundle identifier>; not created.
QString appSupportPath();
// The "QZ_WP" folder there, made when missing; empty when it cannot be made.
QString pathForWPFolder();
// "WPs.plist" in that folder, made with three empty entries when missing; empty without the folder.
QString getWallpapersPlistPath();
QVariantMap getWallpapersPlistDictionaryValues();
void saveChangesToWPPlist_oldWP1path_oldWP2path(const QString& current, const QString& old1, const QString& old2);
void setAsDesktopWP(const QString& path);

} // namespace Utils
