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

// Why no message was opened; empty when one was.
QString mailFailure(const ChildProgram::Outcome& outcome)
{
    if (outcome.succeeded())
        return {};
    if (outcome.ending != ChildProgram::Outcome::Ending::NotStarted)
        return QStringLiteral("No mail program could be opened: %1.")
            .arg(ChildProgram::xdgHelperFailure(QStringLiteral("xdg-email"), outcome));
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

void mailFile(const QString& path, QObject* context, std::function<void(const QString& failure)> done)
{
    const QString copy = keptCopyOf(path);
    if (copy.isEmpty()) {
        done(QStringLiteral("A copy for the mail program could not be made in %1.").arg(mailedImagesFolder()));
        return;
    }
    Sharing::mailFiles({copy}, context, [copy, done = std::move(done)](const ChildProgram::Outcome& outcome) {
        const QString failure = mailFailure(outcome);
        // No message holds the copy.
        if (!failure.isEmpty())
            QDir(QFileInfo(copy).path()).removeRecursively();
        done(failure);
    });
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
