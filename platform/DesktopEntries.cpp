/*
 * Reads the [Desktop Entry] group of .desktop files line by line and uses it to find an installed
 * program by name. The standard application folders are searched in order, and each folder's
 * entries by file name; the program that opens folders comes from xdg-mime.
 */
#include "DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace DesktopEntries {

namespace {

bool entryMatches(const QString& path, const QString& name)
{
    const QMap<QString, QString> entry = mainGroup(path);
    return entry.value("Name").compare(name, Qt::CaseInsensitive) == 0 ||
           entry.value("StartupWMClass").compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

QMap<QString, QString> mainGroup(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            // Any other group header, such as an action's, ends the main group until a later
            // [Desktop Entry] header.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines are split at the first '=', so a value may hold more '='; lines without one are
        // skipped, and a repeated key keeps its last value.
        if (inMainGroup && equals >= 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

QString identifierForName(const QString& name)
{
    if (name.isEmpty())
        return {};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QStringList entries = QDir(folder).entryList({"*.desktop"}, QDir::Files, QDir::Name);
        for (const QString& entry : entries) {
            // The "*.desktop" filter guarantees the suffix, so chopping its length leaves the
            // identifier.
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
    // A missing xdg-mime, no finish within five seconds or a nonzero status all give an empty
    // answer.
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return {};
    QString entry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (entry.endsWith(".desktop"))
        entry.chop(int(strlen(".desktop")));
    return entry;
}

} // namespace DesktopEntries
