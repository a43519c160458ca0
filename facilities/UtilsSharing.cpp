#include "UtilsSharing.h"

#include "Sharing.h"

namespace Utils {

QString mailingAppName()
{
    return Sharing::mailingAppName();
}

void mailFile(const QString& path)
{
    Sharing::mailFiles({path});
}

void postFile_via(const QString& path, const QString& serviceName)
{
    Sharing::performService(serviceName, {path});
}

} // namespace Utils
