#include "BatchOutcome.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace BatchReason {

QString forError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("the disk is full");
    case EROFS: return QStringLiteral("the destination is read-only");
    case EACCES:
    case EPERM: return QStringLiteral("no permission to write into the destination folder");
    case ENOENT: return QStringLiteral("the destination folder is missing");
    case ENAMETOOLONG: return QStringLiteral("the name is too long");
    default: return QString::fromLatin1(strerrordesc_np(error)).toLower();
    }
}

QString forSource(const QString& source)
{
    // A name whose bytes are not UTF-8 reaches the program with replacement characters in it,
    // under which no file can be found.
    if (source.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(source))
        return QStringLiteral("its name is not valid UTF-8");
    if (!QFileInfo::exists(source))
        return QStringLiteral("the file is missing");
    // A pipe or a device is never opened: it could hold the run for good.
    if (!QFileInfo(source).isFile())
        return QStringLiteral("it is not a regular file");
    return QStringLiteral("it could not be read as an image");
}

QString orForSource(const QString& reason, const QString& source)
{
    return reason.isEmpty() ? forSource(source) : reason;
}

} // namespace BatchReason
