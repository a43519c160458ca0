#pragma once
// The desktop workspace: revealing files in the file manager, opening URLs, other running
// programs, and the wake from sleep (posted as WorkspaceDidWakeNotification on
// NotificationCenter::workspaceCenter()). Replaceable so tests run without a desktop.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

inline const QString WorkspaceDidWakeNotification = QStringLiteral("NSWorkspaceDidWakeNotification");

class Workspace {
public:
    virtual ~Workspace() = default;

    // Shows the file manager with all these files selected, in one call, and tells `done` (on the
    // main thread, while `context` lives) why no file manager could be opened, or an empty string
    // when one was.
    virtual void activateFileViewerSelectingURLs(const QStringList& paths, QObject* context,
                                                 std::function<void(const QString& failure)> done) = 0;
    virtual bool openURL(const QUrl& url) = 0;
    // Opens the URL and tells `done` (on the main thread, while `context` lives) why it could not
    // be opened, or an empty string when it was; the window is not blocked meanwhile.
    virtual void openURLThen(const QUrl& url, QObject* context, std::function<void(const QString& failure)> done);
    // Whether a program with this bundle identifier is running in the session.
    virtual bool isApplicationRunning(const QString& bundleIdentifier) = 0;
    // Starts the program of the bundle at this path (or this executable itself); false when it
    // could not be started.
    virtual bool launchApplication(const QString& bundlePath) = 0;

    static Workspace& shared();
    // Tests install a fake; nullptr restores the desktop's.
    static void setShared(std::unique_ptr<Workspace> workspace);
};
