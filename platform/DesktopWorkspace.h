#pragma once
// The workspace of a freedesktop session: the file manager over D-Bus, xdg-open, bus names for
// running programs, and logind for the wake from sleep.

#include "Workspace.h"

#include <QDBusConnection>
#include <QObject>

class DesktopWorkspace : public QObject, public Workspace {
    Q_OBJECT
public:
    // `sleepBus` carries logind's sleep signal: the system bus, unless a test stands in for it.
    explicit DesktopWorkspace(QDBusConnection sleepBus = QDBusConnection::systemBus());

    void activateFileViewerSelectingURLs(const QStringList& paths, QObject* context,
                                         std::function<void(const QString& failure)> done) override;
    bool openURL(const QUrl& url) override;
    void openURLThen(const QUrl& url, QObject* context, std::function<void(const QString& failure)> done) override;
    bool isApplicationRunning(const QString& bundleIdentifier) override;
    bool launchApplication(const QString& bundlePath) override;

    // The deepest folder holding every one of these files.
    static QString commonParentFolder(const QStringList& paths);

private Q_SLOTS:
    void prepareForSleep(bool goingToSleep);

private:
    void showItems(const QStringList& paths, QObject* context, std::function<void(const QString& failure)> done);
};
