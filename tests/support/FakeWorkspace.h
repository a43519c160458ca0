#pragma once
// A workspace that records what the program asks of the desktop.

#include "Workspace.h"

#include <QList>

class FakeWorkspace : public Workspace {
public:
    struct Record {
        QList<QStringList> reveals;
        QList<QUrl> openedUrls;
        QStringList launched;
        QStringList running;
    };

    // Installs a fake as the shared workspace and returns what it records; the record lives as
    // long as the fake stays installed.
    static Record& install();

    explicit FakeWorkspace(Record& record) : record_(record) {}
    void activateFileViewerSelectingURLs(const QStringList& paths) override { record_.reveals.append(paths); }
    bool openURL(const QUrl& url) override
    {
        record_.openedUrls.append(url);
        return true;
    }
    bool isApplicationRunning(const QString& id) override { return record_.running.contains(id); }
    bool launchApplication(const QString& bundlePath) override
    {
        record_.launched.append(bundlePath);
        return true;
    }

private:
    Record& record_;
};

inline FakeWorkspace::Record& FakeWorkspace::install()
{
    static Record record;
    record = {};
    Workspace::setShared(std::make_unique<FakeWorkspace>(record));
    return record;
}
