#include "FailureReason.h"

#include "SourceNames.h"
#include "Image.h"
#include "UtilsOwnFormat.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FailureReason {

namespace {

// Why the user cannot take a file out of the source's folder; empty when they can.
QString sourceFolderRefusal(const QString& source)
{
    const QString folder = QFileInfo(source).absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return {};
    const QString name = QFileInfo(folder).fileName();
    return errno == EROFS ? QStringLiteral("its folder \"%1\" is read-only").arg(name)
                          : QStringLiteral("no permission to change its folder \"%1\"").arg(name);
}

} // namespace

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
    // A FAT drive answers a name holding "?", ":" or "|" so, where another disk takes it.
    case EINVAL: return QStringLiteral("its name is not allowed on that drive");
    default: return QString::fromLatin1(strerrordesc_np(error)).toLower();
    }
}

QString forSource(const QString& source)
{
    // A name whose bytes are not UTF-8 reaches the program with replacement characters in it,
    // under which no file, or another one, is found.
    const QFileInfo info(source);
    if (!SourceNames::isTrueName(source) || (source.contains(QChar::ReplacementCharacter) && !info.exists()))
        return QStringLiteral("its name is not valid UTF-8");
    if (!info.exists())
        return QStringLiteral("the file is missing");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    // A pipe or a device is never opened: it could hold the run for good.
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (::faccessat(AT_FDCWD, QFile::encodeName(source).constData(), R_OK, AT_EACCESS) != 0 && errno == EACCES)
        return QStringLiteral("no permission to read it");
    if (const std::optional<Size> size = probeImageSize(source); size && !isWithinPixelLimit(size->width, size->height))
        return QStringLiteral("it is larger than %1 megapixels").arg(kLargestImagePixels / 1e6);
    return QStringLiteral("it could not be read as an image");
}

QString forMove(int error, const QString& source)
{
    if (error == EACCES || error == EPERM || error == EROFS)
        if (const QString refusal = sourceFolderRefusal(source); !refusal.isEmpty())
            return refusal;
    return forError(error);
}

QString forOriginalKept(int error, const QString& source)
{
    const QString refusal = sourceFolderRefusal(source);
    return QStringLiteral("the original could not be removed: ")
           + (refusal.isEmpty() ? QString::fromLatin1(strerrordesc_np(error)).toLower() : refusal);
}

QString orForSource(const QString& reason, const QString& source)
{
    return reason.isEmpty() ? forSource(source) : reason;
}

QString forEncoder(unsigned fileType, const QString& reason)
{
    return QStringLiteral("it could not be written as %1: %2").arg(Utils::nameOfType(fileType), reason);
}

} // namespace FailureReason
