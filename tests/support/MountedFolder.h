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
    ~MountedFolder()
    {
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
};

// Skips the test when the folder could not be mounted.
#define SKIP_UNLESS_MOUNTED(folder)                                                                                      \
    if (!(folder))                                                                                                       \
    GTEST_SKIP() << "needs the rights to mount a file system"
