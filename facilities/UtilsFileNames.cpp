#include "UtilsFileNames.h"

#include "UtilsFolders.h"

namespace Utils {

QString nameForNewFileOrFolder_defaultName_fileExtension(const QString& folder, const QString& defaultName,
                                                         const QString& extension)
{
    const QString suffix = extension.isEmpty() ? QString() : "." + extension;
    QString candidate = defaultName + suffix;
    for (int n = 1; itemExistsAtPath(folder + "/" + candidate); ++n)
        candidate = QStringLiteral("%1 %2").arg(defaultName).arg(n) + suffix;
    return candidate;
}

} // namespace Utils
