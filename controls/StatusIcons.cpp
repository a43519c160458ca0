/*
 * Loads each named icon as a PNG from the application's resources.
 */
#include "StatusIcons.h"

#include <QString>

namespace StatusIcons {

QImage image(const char* name)
{
    return QImage(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

} // namespace StatusIcons
