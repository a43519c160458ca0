#include "DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace DesktopEntries {

namespace {

// The entry's own group only: actions of the same file carry names of their own.
bool entryMatches(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf('=');
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if ((key == QLatin1String("Name") || key == QLatin1String("StartupWMClass")) &&
            value.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString identifierForName(const QString& name)
{
    if (name.isEmpty())
        return {};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QStringList entries = QDir(folder).entryList({"*.desktop"}, QDir::Files, QDir::Name);
        for (const QString& entry : entries) {
            const QString identifier = entry.chopped(int(strlen(".desktop")));
            if (identifier.compare(name, Qt::CaseInsensitive) == 0 || entryMatches(folder + "/" + entry, name))
                return identifier;
        }
    }
    return {};
}

QString fileManagerIdentifier()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {"query", "default", "inode/directory"});
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return {};
    QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (entry.endsWith(".desktop"))
        entry.chop(int(strlen(".desktop")));
    return entry;
}

} // namespace DesktopEntries
