/*
 * Asks the desktop to act for the program: showing files in the file manager over D-Bus, opening
 * URLs through xdg-open, checking and starting other programs, and relaying the wake from sleep as
 * a workspace notification. The object lives on the main thread, so its replies and signals arrive
 * there. When no file manager answers, showing files opens their common folder instead, and a
 * report is dropped once the asking context is gone.
 */
#include "DesktopWorkspace.h"

#include "Bundle.h"
#include "ChildProgram.h"
#include "Dispatch.h"
#include "Log.h"
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

namespace {

// xdg-open may wait on the browser it started until that is closed: by then the page is open.
constexpr int openDeadlineMs = 10000;

} // namespace

DesktopWorkspace::DesktopWorkspace(QDBusConnection sleepBus)
{
    // Replies and signals are handled on the main thread, whichever thread made the workspace.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
    // Without a connected system bus, no wake notification is ever posted.
    if (sleepBus.isConnected())
        sleepBus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                         "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
}

void DesktopWorkspace::activateFileViewerSelectingURLs(const QStringList& paths, QObject* context,
                                                       std::function<void(const QString& failure)> done)
{
    // Completion reports come from worker threads too; the reply needs the main event loop.
    const QPointer<QObject> asker(context);
    // The context is checked again on the main thread, since it may be gone by the time the posted
    // call runs.
    dispatch::mainAsync(this, [this, paths, asker, done = std::move(done)] {
        if (asker)
            showItems(paths, asker, done);
    });
}

void DesktopWorkspace::showItems(const QStringList& paths, QObject* context,
                                 std::function<void(const QString& failure)> done)
{
    QStringList uris;
    for (const QString& path : paths)
        uris << QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << uris << QString();

    // The watcher is parented to the workspace and deletes itself once it has finished.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    const QPointer<QObject> asker(context);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, paths, asker, done = std::move(done)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (!asker)
                    return;
                if (!w->isError()) {
                    done(QString());
                    return;
                }
                // Without a file manager on the bus the files' folder is the closest thing to a selection.
                logLine("file manager unavailable (%s), opening the folder", qPrintable(w->error().message()));
                // E.g. /a/b/x.png and /a/c/y.png open /a.
                openURLThen(QUrl::fromLocalFile(commonParentFolder(paths)), asker, done);
            });
}

QString DesktopWorkspace::commonParentFolder(const QStringList& paths)
{
    QStringList common;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Each path is split into the components of its parent folder; the leading "/" makes the
        // first part empty.
        const QStringList parts = QFileInfo(paths[i]).absolutePath().split('/');
        if (i == 0) {
            common = parts;
            continue;
        }
        qsizetype shared = 0;
        while (shared < common.size() && shared < parts.size() && common[shared] == parts[shared])
            ++shared;
        // E.g. ["", "a", "b"] and ["", "a", "c"] share two parts, leaving "/a"; when only the
        // empty root is shared, or the list is empty, the join is "" and the answer is "/".
        common.resize(shared);
    }
    const QString folder = common.join('/');
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

bool DesktopWorkspace::openURL(const QUrl& url)
{
    // True only says that xdg-open started, not that the URL opened.
    return QProcess::startDetached("xdg-open", {url.toString(QUrl::FullyEncoded)});
}

void DesktopWorkspace::openURLThen(const QUrl& url, QObject* context, std::function<void(const QString& failure)> done)
{
    const QString program = QStringLiteral("xdg-open");
    ChildProgram::run(program, {url.toString(QUrl::FullyEncoded)}, context, openDeadlineMs,
                      [program, done = std::move(done)](const ChildProgram::Outcome& outcome) {
                          done(ChildProgram::xdgHelperFailure(program, outcome));
                      });
}

bool DesktopWorkspace::isApplicationRunning(const QString& bundleIdentifier)
{
    // The application's programs own their bundle identifier as a name on the session bus.
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(bundleIdentifier).value();
}

bool DesktopWorkspace::launchApplication(const QString& bundlePath)
{
    const QFileInfo target(bundlePath);
    if (target.isDir()) {
        const Bundle bundle(bundlePath);
        // A folder counts only when its plist names an executable; otherwise executablePath would
        // end at the MacOS folder.
        return !bundle.infoDictionary().value("CFBundleExecutable").toString().isEmpty()
               && QProcess::startDetached(bundle.executablePath());
    }
    return target.isFile() && target.isExecutable() && QProcess::startDetached(target.absoluteFilePath());
}

void DesktopWorkspace::prepareForSleep(bool goingToSleep)
{
    // login1 signals true before sleep and false after waking; only the waking is posted.
    if (!goingToSleep)
        NotificationCenter::workspaceCenter().post(WorkspaceDidWakeNotification);
}
