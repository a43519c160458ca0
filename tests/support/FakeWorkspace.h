#pragma once
// A workspace that records what the program asks of the desktop.

#include "Workspace.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>

class FakeWorkspace : public Workspace {
public:
    struct Record {
        QList<QStringList> reveals;
        QList<QUrl> openedUrls;
        QStringList launched;
        QStringList running;
        int offTheMainThread = 0;  // reveals and opened links asked for from another thread
        // Why no file manager could be opened, for reveals and opened folders; empty while one can.
        QString noFileManager;
    };

    // Installs a fake as the shared workspace and returns what it records; the record lives as
    // long as the fake stays installed.
    static Record& install();

    explicit FakeWorkspace(Record& record) : record_(record) {}
    void activateFileViewerSelectingURLs(const QStringList& paths, QObject* context,
                                         std::function<void(const QString& failure)> done) override
    {
        countThread();
        record_.reveals.append(paths);
        QMetaObject::invokeMethod(context, [done, failure = record_.noFileManager] { done(failure); },
                                  Qt::QueuedConnection);
    }
    bool openURL(const QUrl& url) override
    {
        countThread();
        record_.openedUrls.append(url);
        return record_.noFileManager.isEmpty() || !url.isLocalFile();
    }
    void openURLThen(const QUrl& url, QObject* context, std::function<void(const QString& failure)> done) override
    {
        const QString failure = openURL(url) ? QString() : record_.noFileManager;
        QMetaObject::invokeMethod(context, [done, failure] { done(failure); }, Qt::QueuedConnection);
    }
    bool isApplicationRunning(const QString& id) override { return record_.running.contains(id); }
    bool launchApplication(const QString& bundlePath) override
    {
        record_.launched.append(bundlePath);
        return true;
    }

private:
    void countThread()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++record_.offTheMainThread;
    }

    Record& record_;
};

inline FakeWorkspace::Record& FakeWorkspace::install()
{
    static Record record;
    record = {};
    Workspace::setShared(std::make_unique<FakeWorkspace>(record));
    return record;
}
