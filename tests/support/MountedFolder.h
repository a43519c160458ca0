#pragma once
// A folder on a file system of its own, for outputs that must cross file systems or meet a full
// or read-only disk: a small tmpfs, or a FUSE mount that mirrors another folder. Mounting needs
// the rights to mount; a test without them is skipped. Unmounted when it goes.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/mount.h>

class MountedFolder {
public:
    // A tmpfs of `kibibytes`, on a new folder under `parent`.
    static std::unique_ptr<MountedFolder> tmpfs(const QString& parent, int kibibytes)
    {
        auto folder = std::unique_ptr<MountedFolder>(new MountedFolder(parent));
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
        if (::mount("tmpfs", folder->path().toUtf8().constData(), "tmpfs", 0, options.constData()) != 0)
            return nullptr;
        folder->mounted_ = true;
        return folder;
    }
    // The file system in the image file, of the given type, on a loop device.
    static std::unique_ptr<MountedFolder> loop(const QString& parent, const QString& image, const QString& type)
    {
        auto folder = std::unique_ptr<MountedFolder>(new MountedFolder(parent));
        if (QProcess::execute("mount", {"-t", type, "-o", "loop", image, folder->path()}) != 0)
            return nullptr;
        folder->mounted_ = true;
        return folder;
    }
    // The folder `mirrored` mounted a second time (a bind mount: the same disk, another mount), on
    // a new folder under `parent`; read-only when asked.
    static std::unique_ptr<MountedFolder> bind(const QString& parent, const QString& mirrored, bool readOnly)
    {
        auto folder = std::unique_ptr<MountedFolder>(new MountedFolder(parent));
        const QByteArray path = folder->path().toUtf8();
        if (::mount(mirrored.toUtf8().constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return nullptr;
        folder->mounted_ = true;
        if (readOnly && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return nullptr;
        return folder;
    }
    // The folder `mirrored` seen through a FUSE mount (bindfs), on a new folder under `parent`.
    static std::unique_ptr<MountedFolder> fuse(const QString& parent, const QString& mirrored)
    {
        auto folder = std::unique_ptr<MountedFolder>(new MountedFolder(parent));
        if (QProcess::execute("bindfs", {mirrored, folder->path()}) != 0)
            return nullptr;
        folder->mounted_ = true;
        folder->fuse_ = true;
        return folder;
    }
    // The same FUSE mount served by a process of the test's own, which stall() stops: from then on
    // every open and read there waits, as on a network folder whose server went silent. Names and
    // sizes looked up before stay known (held for an hour), as a kernel keeps them.
    static std::unique_ptr<MountedFolder> stallable(const QString& parent, const QString& mirrored)
    {
        auto folder = std::unique_ptr<MountedFolder>(new MountedFolder(parent));
        folder->server_ = std::make_unique<QProcess>();
        folder->server_->start("bindfs", {"-f", "-o", "attr_timeout=3600,entry_timeout=3600", mirrored, folder->path()});
        if (!folder->server_->waitForStarted())
            return nullptr;
        folder->mounted_ = true;
        folder->fuse_ = true;
        for (int waited = 0; waited < 10000; waited += 20) {
            if (QProcess::execute("mountpoint", {"-q", folder->path()}) == 0)
                return folder;
            if (folder->server_->waitForFinished(20))
                return nullptr;
        }
        return nullptr;
    }
    void stall(bool stalled) const { ::kill(pid_t(server_->processId()), stalled ? SIGSTOP : SIGCONT); }

    ~MountedFolder()
    {
        if (server_)
            stall(false);
        if (!mounted_)
            return;
        if (fuse_)
            QProcess::execute("fusermount3", {"-u", "-z", path()});
        else
            ::umount2(path().toUtf8().constData(), MNT_DETACH);
    }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + "/" + name; }
    // Nothing can be written on it from now on.
    bool makeReadOnly() const
    {
        return ::mount(nullptr, path().toUtf8().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    explicit MountedFolder(const QString& parent) : path_(parent + "/mount")
    {
        for (int n = 1; QFileInfo::exists(path_); ++n)
            path_ = parent + QString("/mount%1").arg(n);
        QDir().mkpath(path_);
    }
    QString path_;
    bool mounted_ = false;
    bool fuse_ = false;
    std::unique_ptr<QProcess> server_;  // of a stallable mount
};

// Skips the test when the folder could not be mounted.
#define SKIP_UNLESS_MOUNTED(folder)                                                                                      \
    if (!(folder))                                                                                                       \
    GTEST_SKIP() << "needs the rights to mount a file system"
