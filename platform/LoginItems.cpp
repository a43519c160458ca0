/*
 * Keeps login items as XDG autostart desktop entries in the user's config folder. Enabling finds
 * the helper bundle with the given identifier among the subfolders of the login-items folder. It
 * then writes an entry that starts that bundle's executable. Disabling deletes the entry. Listing
 * reads every .desktop entry in the autostart folder, including ones other programs made.
 */
#include "LoginItems.h"

#include "Bundle.h"
#include "DesktopEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace LoginItems {

namespace {

QString autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
}

QString entryPath(const QString& bundleIdentifier)
{
    return autostartFolder() + "/" + bundleIdentifier + ".desktop";
}

// The executable of the login-item bundle with this identifier; empty when there is none.
QString helperExecutable(const QString& bundleIdentifier, const QString& loginItemsFolder)
{
    const QDir folder(loginItemsFolder);
    // Subfolders are visited in name order, so the first bundle by name wins when two share an
    // identifier. A bundle without an executable name is skipped.
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const Bundle bundle(folder.filePath(name));
        if (bundle.infoDictionary().value("CFBundleIdentifier").toString() == bundleIdentifier
            && !bundle.infoDictionary().value("CFBundleExecutable").toString().isEmpty())
            return bundle.executablePath();
    }
    return {};
}

// One quoted argument of an Exec line: quoting rules of the desktop entry format, then its
// escaping of string values.
QString execArgument(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c == '%' ? QStringLiteral("%%") : QString(c);
    }
    quoted.replace("\\", "\\\\");
    return '"' + quoted + '"';
}

bool writeEntry(const QString& path, const QString& executable)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The entry is replaced only on commit, so a failed write leaves any earlier entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1 login helper\n"
                                         "Exec=%2\n"
                                         "X-GNOME-Autostart-enabled=true\n"
                                         "Hidden=false\n")
                              .arg(QCoreApplication::applicationName(), execArgument(executable));
    file.write(entry.toUtf8());
    return file.commit();
}

// An entry the desktop would start: not hidden, and not switched off in the desktop's settings.
bool isEnabledEntry(const QString& path)
{
    if (!QFileInfo(path).isReadable())
        return false;
    const QMap<QString, QString> entry = DesktopEntries::mainGroup(path);
    // A missing key, or any value other than exactly "true" or "false", counts as enabled.
    return entry.value("Hidden") != "true" && entry.value("X-GNOME-Autostart-enabled") != "false";
}

} // namespace

bool setEnabled(const QString& bundleIdentifier, bool enabled, const QString& loginItemsFolder)
{
    const QString entry = entryPath(bundleIdentifier);
    if (!enabled) {
        QFile::remove(entry);
        // Success is judged by the entry being gone afterwards, so disabling an item that has no
        // entry returns true.
        return !QFileInfo::exists(entry);
    }
    const QString executable = helperExecutable(
        bundleIdentifier, loginItemsFolder.isEmpty() ? Bundle::main().loginItemsPath() : loginItemsFolder);
    // When no bundle matches, nothing is written and the answer is false.
    return !executable.isEmpty() && writeEntry(entry, executable);
}

QList<QVariantMap> copyAllJobDictionaries()
{
    QList<QVariantMap> jobs;
    const QDir folder(autostartFolder());
    for (const QFileInfo& entry : folder.entryInfoList({"*.desktop"}, QDir::Files, QDir::Name))
        jobs.append({{"Label", entry.completeBaseName()}, {"OnDemand", isEnabledEntry(entry.filePath())}});
    return jobs;
}

} // namespace LoginItems
