#include "DesktopPicture.h"

#include "Image.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

namespace DesktopPicture {

namespace {

struct Setting {
    const char* desktop;  // as named in XDG_CURRENT_DESKTOP
    const char* schema;
    const char* key;
    bool uri;             // the key takes a file URI rather than a path
};

// Desktops that keep their picture in one settings key (and GNOME's dark-style twin, when present).
constexpr Setting settings[] = {
    {"GNOME", "org.gnome.desktop.background", "picture-uri", true},
    {"Unity", "org.gnome.desktop.background", "picture-uri", true},
    {"Budgie", "org.gnome.desktop.background", "picture-uri", true},
    {"Pantheon", "org.gnome.desktop.background", "picture-uri", true},
    {"X-Cinnamon", "org.cinnamon.desktop.background", "picture-uri", true},
    {"MATE", "org.mate.background", "picture-filename", false},
};

bool gsettingsSet(const QString& schema, const QString& key, const QString& value, QString* error)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), {"set", schema, key, value});
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

} // namespace

bool set(const QString& imagePath, QString* error)
{
    // The desktop shows nothing for a path that is no image, and reads a relative one from its
    // own folder: only an existing image goes, by its absolute path.
    const QFileInfo file(imagePath);
    if (!file.isFile() || !probeImageSize(file.absoluteFilePath())) {
        if (error)
            *error = QStringLiteral("%1 is not an image file").arg(imagePath);
        return false;
    }
    const QString absolutePath = file.absoluteFilePath();
    const QStringList desktops =
        QProcessEnvironment::systemEnvironment().value("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts);
    for (const Setting& setting : settings) {
        if (!desktops.contains(QLatin1String(setting.desktop), Qt::CaseInsensitive))
            continue;
        if (QStandardPaths::findExecutable("gsettings").isEmpty()) {
            if (error)
                *error = QStringLiteral("gsettings is not installed");
            return false;
        }
        const QString value = setting.uri ? QUrl::fromLocalFile(absolutePath).toString() : absolutePath;
        if (!gsettingsSet(setting.schema, setting.key, value, error))
            return false;
        // Only newer GNOME versions have the dark-style key; its absence is no failure.
        if (QLatin1String(setting.key) == QLatin1String("picture-uri"))
            gsettingsSet(setting.schema, "picture-uri-dark", value, nullptr);
        return true;
    }
    if (error)
        *error = QStringLiteral("this desktop has no known desktop-picture setting");
    return false;
}

} // namespace DesktopPicture
