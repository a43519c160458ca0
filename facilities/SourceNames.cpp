/*
 * Checks only paths that hold a replacement character. It walks them part by part from the root or
 * the working folder and reads each suspect part's folder for a differently encoded name that
 * decodes to the same text. Any such name makes the path untrue, and paths without replacement
 * characters pass without touching the disk.
 */
#include "SourceNames.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <dirent.h>

namespace SourceNames {

namespace {

// Whether the folder holds a name that is not the bytes of `part` but decodes to it.
bool holdsAnotherNameFor(const QByteArray& folder, const QString& part)
{
    const QByteArray bytes = QFile::encodeName(part);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // A name whose bytes equal the part's own encoding is the part itself, so it does not
        // count as another.
        if (name != bytes && QFile::decodeName(name) == part) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

bool isTrueName(const QString& path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return true;
    QByteArray folder = path.startsWith('/') ? QByteArray("/") : QByteArray(".");
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        if (part.contains(QChar::ReplacementCharacter) && holdsAnotherNameFor(folder, part))
            return false;
        // The root already ends in a slash, so no second one is added after it.
        folder += (folder.endsWith('/') ? "" : "/") + QFile::encodeName(part);
    }
    return true;
}

} // namespace SourceNames
