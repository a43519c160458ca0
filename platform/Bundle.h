#pragma once
// The application bundle around the running executable: <bundle>/Contents/MacOS/<executable>.

#include <QString>
#include <QVariantMap>

class Bundle {
public:
    explicit Bundle(QString bundlePath);

    // The bundle of the running program.
    static const Bundle& main();
    // The bundle that holds an executable: its folder two levels up.
    static QString bundlePathForExecutable(const QString& executablePath);

    QString bundlePath() const { return path_; }
    QString loginItemsPath() const { return path_ + "/Contents/Library/LoginItems"; }
    QString executablePath() const;
    QVariantMap infoDictionary() const { return info_; }
    // "CFBundleIdentifier" of the information dictionary; a program outside a bundle
    // (a test) answers the desktop file name its main set on the application object.
    QString identifier() const;

private:
    QString path_;
    QVariantMap info_;
};
