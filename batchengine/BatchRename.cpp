#include "BatchRename.h"

#include "OutputPlacing.h"
#include "SourceNames.h"

#include <QDir>
#include <QFileInfo>
#include <climits>

namespace BatchRename {

QString refusalFor(const Request& request)
{
    const QString fixed = request.prefix + request.name + request.suffix;
    for (const QString& text : {request.prefix, request.name, request.suffix})
        if (text.contains('/') || text.contains(QChar(0)))
            return QStringLiteral("File names can not contain \"/\".\n\nPlease remove it from the rename fields.");
    // With "/" refused, only a whole name of "." or ".." could stand for a folder; "v1..2" is a name.
    if (!request.name.isEmpty() && (fixed == QLatin1String(".") || fixed == QLatin1String("..")))
        return QStringLiteral("A file can not be named \".\" or \"..\".\n\nPlease change the rename fields.");
    for (const QChar c : fixed)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("File names can not contain control characters such as line breaks or tabs.\n\n"
                                  "Please remove them from the rename fields.");
    // Every name would hold at least these bytes, and a file name holds 255.
    if (QFile::encodeName(fixed).size() > NAME_MAX)
        return QStringLiteral("The rename fields are too long for a file name (255 bytes at most).\n\n"
                              "Please shorten them.");
    return {};
}

QString baseNameFor(const Request& request, const QString& path)
{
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
        // A link goes as a link, even one whose target went before it in the list.
        if ((!source.isFile() && !source.isSymLink()) || !SourceNames::isTrueName(path)) {
            outcome.failures << BatchFailure{path, FailureReason::forSource(path)};
            continue;
        }
        const QString base = baseNameFor(request, path);
        QString target;
        QString failure;
        if (request.move) {
            target = OutputPlacing::moveToFreeName(path, folder, base, source.suffix(), &failure);
        } else if (const QString staged = OutputPlacing::stageItemCopy(folder, path, &failure); !staged.isEmpty()) {
            target = OutputPlacing::place({staged, base, source.suffix()}, folder, &failure);
        }
        if (!target.isEmpty())
            outcome.written << target;
        else
            outcome.failures << BatchFailure{path, failure};
    }
    return outcome;
}

} // namespace BatchRename
