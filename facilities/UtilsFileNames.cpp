#include "UtilsFileNames.h"

#include "UtilsFolders.h"

#include <QFile>
#include <climits>

namespace Utils {

namespace {

// The base cut short, by whole characters and no more than needed, so that the name fits the
// 255 bytes a file name may take; a longer name could never be made.
QString fittedName(const QString& base, const QString& tail)
{
    QString cut = base;
    while (!cut.isEmpty() && QFile::encodeName(cut + tail).size() > NAME_MAX) {
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
    }
    return cut + tail;
}

} // namespace

QString nameForNewFileOrFolder_defaultName_fileExtension(const QString& folder, const QString& defaultName,
                                                         const QString& extension)
{
    const QString suffix = extension.isEmpty() ? QString() : "." + extension;
    QString candidate = fittedName(defaultName, suffix);
    for (int n = 1; itemExistsAtPath(folder + "/" + candidate); ++n)
        candidate = fittedName(defaultName, QStringLiteral(" %1").arg(n) + suffix);
    return candidate;
}

} // namespace Utils
