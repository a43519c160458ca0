/*
 * Reads a bundle's Info.plist once, at construction, and answers paths and the identifier from
 * that map; main() builds its bundle on first use from the running executable's path, two folders
 * up.
 */
#include "Bundle.h"

#include "PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

Bundle::Bundle(QString bundlePath) : path_(std::move(bundlePath))
{
    // With no plist read, or a root that is not a dictionary, info_ stays empty: executablePath
    // then ends at "MacOS/" and identifier falls back.
    if (auto info = readPropertyList(path_ + "/Contents/Info.plist"))
        info_ = info->toMap();
}

const Bundle& Bundle::main()
{
    static const Bundle bundle(bundlePathForExecutable(QCoreApplication::applicationFilePath()));
    return bundle;
}

QString Bundle::bundlePathForExecutable(const QString& executablePath)
{
    QDir dir = QFileInfo(executablePath).absoluteDir();
    dir.cdUp();
    dir.cdUp();
    return dir.absolutePath();
}

QString Bundle::executablePath() const
{
    return path_ + "/Contents/MacOS/" + info_.value("CFBundleExecutable").toString();
}

QString Bundle::identifier() const
{
    const QString id = info_.value("CFBundleIdentifier").toString();
    return id.isEmpty() ? QGuiApplication::desktopFileName() : id;
}
