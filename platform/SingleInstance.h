#pragma once
// One running copy per session: the first copy owns a session-bus name; a later copy hands its
// file arguments to the first and leaves.

#include <QObject>
#include <QStringList>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString serviceName);

    // True when this process is now the running copy. Without a session bus there is no way to
    // tell, and every copy runs.
    bool claim();
    // Hands the files to the running copy; false when it could not be reached.
    bool forwardToRunningInstance(const QStringList& files);

public Q_SLOTS:
    Q_SCRIPTABLE void OpenFiles(const QStringList& files);

Q_SIGNALS:
    void filesOpened(const QStringList& files);

private:
    QString serviceName_;
};
