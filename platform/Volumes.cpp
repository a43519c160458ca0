/*
 * Answers questions about mounted volumes from QStorageInfo and sysfs, and ejects a volume by
 * running desktop command-line tools. The predicates start from the path's canonical form, so a
 * symlink to a mount point counts and a missing path is never one.
 */
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

namespace Volumes {

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    // A missing tool counts as failure, which lets eject fall back to the next tool.
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return false;
    QProcess process;
    process.start(executable, arguments);
    // Waits up to a minute; a timeout, a crash or a nonzero exit code is failure.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool isMountPoint(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const QStorageInfo volume(canonical);
    // QStorageInfo reports the volume holding a path, so the path must equal that volume's root.
    // For example, /media/usb/photos has root /media/usb and is not a mount point.
    return volume.isValid() && volume.rootPath() == canonical;
}

bool isRemovableMountPoint(const QString& path)
{
    if (!isMountPoint(path))
        return false;
    const QStorageInfo volume(QFileInfo(path).canonicalFilePath());
    if (volume.isRoot())
        return false;
    const QString root = volume.rootPath();
    // Volumes the desktop mounted under these folders count as removable without checking the
    // device.
    if (root.startsWith("/media/") || root.startsWith("/run/media/"))
        return true;
    // A partition's own entry has no removable flag; its disk's entry, one level up, has it.
    const QString device = QFileInfo(QString::fromLocal8Bit(volume.device())).canonicalFilePath();
    // Canonicalizing resolves the sysfs link into the device tree, so the ".." in the second flag
    // path reaches a partition's parent disk.
    const QString block = QFileInfo("/sys/class/block/" + QFileInfo(device).fileName()).canonicalFilePath();
    for (const QString& flag : {block + "/removable", block + "/../removable"}) {
        QFile file(flag);
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1")
            return true;
    }
    return false;
}

bool isLocalMountPoint(const QString& path)
{
    if (!isMountPoint(path))
        return false;
    static const QList<QByteArray> network{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "afs", "9p", "ceph"};
    // Any type outside this list, unknown FUSE ones included, counts as local.
    return !network.contains(QStorageInfo(QFileInfo(path).canonicalFilePath()).fileSystemType());
}

QString mountRoot(const QString& path)
{
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    // Climbs to the nearest existing ancestor, stopping at "/".
    while (!QFileInfo::exists(existing) && existing != "/")
        existing = QFileInfo(existing).path();
    const QStorageInfo volume(existing);
    return volume.isValid() ? volume.rootPath() : QString();
}

bool eject(const QString& mountPoint)
{
    // Tries gio first. Otherwise udisksctl must both unmount and power off the block device.
    if (run("gio", {"mount", "-e", mountPoint}))
        return true;
    const QString device = QString::fromLocal8Bit(QStorageInfo(mountPoint).device());
    return run("udisksctl", {"unmount", "-b", device}) && run("udisksctl", {"power-off", "-b", device});
}

} // namespace Volumes
