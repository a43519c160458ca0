#pragma once
// A folder that refuses new files for as long as the object lives. Its owner's write permission
// is taken away; the superuser, who writes regardless of permissions, gets a read-only file
// system mounted over it instead.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : path_(std::move(path))
    {
        QDir().mkpath(path_);
        if (::geteuid() == 0)
            mounted_ = QProcess::execute("mount", {"-t", "tmpfs", "-o", "ro,size=64k", "tavrik-read-only", path_}) == 0;
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            QProcess::execute("umount", {path_});
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False where neither way works (no right to mount): the test has no read-only folder.
    bool refusesFiles() const
    {
        QFile probe(path_ + "/.probe");
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }
    QString path() const { return path_; }

private:
    QString path_;
    bool mounted_ = false;
};
