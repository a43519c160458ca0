/*
 * Finds the user's standard folders through Qt's writable locations. Home is the exception: a test
 * override comes first, then the user database entry for the real user id, then Qt's home
 * location.
 */
#include "StandardPaths.h"

#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace StandardPaths {

namespace {

QString& homeOverride()
{
    // Set by setHomeForTesting and read by home(); empty means no override.
    static QString path;
    return path;
}

} // namespace

QString home()
{
    if (!homeOverride().isEmpty())
        return homeOverride();
    // getpwuid can return null or an entry without a home directory; either case falls through to
    // Qt's location.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        return QString::fromLocal8Bit(user->pw_dir);
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

QString pictures()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString music()
{
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

QString movies()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
}

QString downloads()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString applicationSupport()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void setHomeForTesting(const QString& path)
{
    homeOverride() = path;
}

} // namespace StandardPaths
