#include "UtilsSharing.h"

#include "Sharing.h"
#include "UtilsWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <unistd.h>

namespace Utils {

namespace {

// A folder of its own per mail keeps the file's name, which the message shows, for every copy.
QString keptCopyOf(const QString& path)
{
    const QString folder = mailedImagesFolder() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString copy = folder + "/" + QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile() || !QDir().mkpath(folder))
        return {};
    // A second name for the same bytes where it can be: the share file may be rewritten or removed.
    const bool made = ::link(QFile::encodeName(path).constData(), QFile::encodeName(copy).constData()) == 0
                      || QFile::copy(path, copy);
    if (!made)
        QDir(folder).removeRecursively();
    return made ? copy : QString();
}

// Why no message with a copy of the file could be started; empty when one was.
QString mailKeptCopyOf(const QString& path)
{
    const QString copy = keptCopyOf(path);
    if (copy.isEmpty())
        return QStringLiteral("A copy for the mail program could not be made in %1.").arg(mailedImagesFolder());
    if (Sharing::mailFiles({copy}))
        return {};
    QDir(QFileInfo(copy).path()).removeRecursively();
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        return QStringLiteral("Tavrik hands images to your mail program through xdg-email, which is not installed. "
                              "Install it (it comes with xdg-utils) and try again.");
    return QStringLiteral("Tavrik hands images to your mail program through xdg-email, which could not be started.");
}

} // namespace

QString mailingAppName()
{
    return Sharing::mailingAppName();
}

bool mailFile(const QString& path, QString* failure)
{
    const QString reason = mailKeptCopyOf(path);
    if (failure)
        *failure = reason;
    return reason.isEmpty();
}

QString mailedImagesFolder()
{
    return applicationSupportFolder() + QStringLiteral("/MailedImages");
}

void removeMailedImages()
{
    QDir(mailedImagesFolder()).removeRecursively();
}

void postFile_via(const QString& path, const QString& serviceName)
{
    Sharing::performService(serviceName, {path});
}

} // namespace Utils
