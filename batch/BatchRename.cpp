#include "BatchRename.h"

#include "BatchFiles.h"

#include <QDir>
#include <QFileInfo>

namespace BatchRename {

QString refusalFor(const Request& request)
{
    for (const QString& text : {request.prefix, request.name, request.suffix})
        if (text.contains('/') || text.contains(QStringLiteral("..")) || text.contains(QChar(0)))
            return QStringLiteral("File names can not contain \"/\" or \"..\".\n\nPlease remove them from the rename fields.");
    return {};
}

QString baseNameFor(const Request& request, const QString& path)
{
    const QString middle = request.name.isEmpty() ? QFileInfo(path).completeBaseName() : request.name;
    return request.prefix + middle + request.suffix;
}

QStringList run(const QStringList& paths, const QString& folder, const Request& request)
{
    QStringList written;
    // Refused texts never reach here from the window; this keeps any other caller inside the folder too.
    if (!refusalFor(request).isEmpty())
        return written;
    for (const QString& path : paths) {
        const QFileInfo source(path);
        if (!source.isFile())
            continue;
        const QString base = baseNameFor(request, path);
        QString target;
        if (request.move) {
            target = BatchFiles::moveToFreeName(path, folder, base, source.suffix());
        } else if (const QString staged = BatchFiles::stageCopy(folder, path); !staged.isEmpty()) {
            QFile::setPermissions(staged, source.permissions());
            target = BatchFiles::place({staged, base, source.suffix()}, folder);
        }
        if (!target.isEmpty())
            written << target;
    }
    return written;
}

} // namespace BatchRename
