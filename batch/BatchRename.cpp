/*
 * Copies or moves each source into one folder under a new name: the request's prefix, its name or
 * else the source's own base name, and its suffix, with the source's extension kept. run checks
 * each source is a regular file, then hands it to BatchFiles, and gathers the written paths and
 * the per-image reasons in a BatchOutcome.
 */
#include "BatchRename.h"

#include "BatchFiles.h"

#include <QDir>
#include <QFileInfo>

namespace BatchRename {

QString refusalFor(const Request& request)
{
    // A slash, two dots or a NUL in any of the three texts is refused, because the joined name
    // could then point outside the folder; an empty result means all three are accepted.
    for (const QString& text : {request.prefix, request.name, request.suffix})
        if (text.contains('/') || text.contains(QStringLiteral("..")) || text.contains(QChar(0)))
            return QStringLiteral("File names can not contain \"/\" or \"..\".\n\nPlease remove them from the rename fields.");
    return {};
}

QString baseNameFor(const Request& request, const QString& path)
{
    // An empty name keeps the source's base name: prefix "new-", suffix "-2" and "a.b.png" give
    // "new-a.b-2".
    const QString middle = request.name.isEmpty() ? QFileInfo(path).completeBaseName() : request.name;
    return request.prefix + middle + request.suffix;
}

BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request)
{
    BatchOutcome outcome;
    // Refused texts never reach here from the window; this keeps any other caller inside the folder too.
    if (!refusalFor(request).isEmpty())
        return outcome;
    for (const QString& path : paths) {
        const QFileInfo source(path);
        if (!source.isFile()) {
            outcome.failures << BatchFailure{path, BatchReason::forSource(path)};
            continue;
        }
        const QString base = baseNameFor(request, path);
        QString target;
        QString failure;
        if (request.move) {
            target = BatchFiles::moveToFreeName(path, folder, base, source.suffix(), &failure);
        } else if (const QString staged = BatchFiles::stageCopy(folder, path, &failure); !staged.isEmpty()) {
            target = BatchFiles::place({staged, base, source.suffix()}, folder, &failure);
        }
        if (!target.isEmpty())
            outcome.written << target;
        else
            outcome.failures << BatchFailure{path, failure};
    }
    return outcome;
}

} // namespace BatchRename
