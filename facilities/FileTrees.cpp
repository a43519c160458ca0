/*
 * copyItem refuses a destination where something already stands, then copyTree walks the source
 * with lstat and dispatches by type to copyLink, copyFile or copyFolder; copyFolder recurses back
 * through copyTree. The first error string stops the walk and is passed up unchanged. On failure,
 * removeTree deletes what was made while errno is preserved. removeItem uses the same removeTree.
 */
#include "FileTrees.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileTrees {

namespace {

// Reads errno itself, so it must run before any call that could change errno; copyFile builds its
// message before close(from) for this reason.
QString failure(const char* what, const QByteArray& path)
{
    return QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(what), QFile::decodeName(path),
                                           QString::fromLocal8Bit(std::strerror(errno)));
}

// The names in a folder, "." and ".." left out; false when it cannot be read.
bool namesIn(const QByteArray& folder, std::vector<QByteArray>* names)
{
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names->push_back(name);
    }
    closedir(dir);
    return true;
}

bool keepTimes(const QByteArray& destination, const struct stat& source)
{
    const timespec times[2] = {source.st_atim, source.st_mtim};
    // AT_SYMLINK_NOFOLLOW sets a link's own times, not its target's.
    return utimensat(AT_FDCWD, destination.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QString copyLink(const QByteArray& source, const QByteArray& destination, const struct stat& info)
{
    // A link's st_size is its target's length. The buffer is one larger, so a result that fills it
    // means the target changed after lstat, and that is treated as a failure.
    QByteArray target(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    const ssize_t length = readlink(source.constData(), target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size())
        return failure("could not read the link", source);
    // readlink adds no terminator; truncating makes constData end at the target.
    target.truncate(qsizetype(length));
    if (symlink(target.constData(), destination.constData()) != 0)
        return failure("could not make the link", destination);
    return keepTimes(destination, info) ? QString() : failure("could not set the times of", destination);
}

// A FAT drive holds no permission bits and refuses to change them; the copy is whole without.
bool holdsNoModes(int error)
{
    return error == EPERM || error == EOPNOTSUPP;
}

QString copyFile(const QByteArray& source, const QByteArray& destination, const struct stat& info)
{
    // O_NOFOLLOW makes a link swapped in after the lstat fail to open rather than copying what it
    // points to.
    const int from = open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (from < 0)
        return failure("could not open", source);
    // O_EXCL never overwrites anything, and 0600 keeps the file private until the source's bits
    // are applied.
    const int to = open(destination.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        const QString error = failure("could not create", destination);
        close(from);
        return error;
    }
    QString error;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0) {
            error = failure("could not read", source);
            break;
        }
        if (got == 0)
            break;
        // A short write leaves the rest of the chunk for the next turn.
        for (ssize_t done = 0; done < got && error.isEmpty();) {
            const ssize_t put = write(to, buffer.data() + done, size_t(got - done));
            if (put < 0)
                error = failure("could not write", destination);
            else
                done += put;
        }
        if (!error.isEmpty())
            break;
    }
    close(from);
    // Flushed before it stands in for the original, which may go next.
    if (error.isEmpty() && fsync(to) != 0)
        error = failure("could not write", destination);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    if (error.isEmpty() && fchmod(to, info.st_mode & 07777) != 0 && !holdsNoModes(errno))
        error = failure("could not set the permissions of", destination);
    // close can report a write that failed late, so its error counts unless an earlier error is
    // already kept.
    if (close(to) != 0 && error.isEmpty())
        error = failure("could not write", destination);
    // Times are set by path after the close, so no later write can change them.
    if (error.isEmpty() && !keepTimes(destination, info))
        error = failure("could not set the times of", destination);
    return error;
}

// Declared ahead because copyFolder and copyTree call each other.
QString copyTree(const QByteArray& source, const QByteArray& destination);

QString copyFolder(const QByteArray& source, const QByteArray& destination, const struct stat& info)
{
    std::vector<QByteArray> names;
    if (!namesIn(source, &names))
        return failure("could not read the folder", source);
    // Writable for the copy until every item is in; its own bits and times come last, since
    // adding items changes the times.
    if (mkdir(destination.constData(), 0700) != 0)
        return failure("could not create the folder", destination);
    // The first failing item ends the folder. Whatever was already copied stays until copyItem
    // removes the whole tree.
    for (const QByteArray& name : names)
        if (const QString error = copyTree(source + '/' + name, destination + '/' + name); !error.isEmpty())
            return error;
    if (chmod(destination.constData(), info.st_mode & 07777) != 0)
        return failure("could not set the permissions of", destination);
    return keepTimes(destination, info) ? QString() : failure("could not set the times of", destination);
}

QString copyTree(const QByteArray& source, const QByteArray& destination)
{
    struct stat info {};
    // lstat rather than stat, so a link is copied as a link.
    if (lstat(source.constData(), &info) != 0)
        return failure("could not read", source);
    switch (info.st_mode & S_IFMT) {
    case S_IFLNK:
        return copyLink(source, destination, info);
    case S_IFREG:
        return copyFile(source, destination, info);
    case S_IFDIR:
        return copyFolder(source, destination, info);
    default:
        // Sockets, pipes and devices cannot be carried to another file system as files.
        return QStringLiteral("%1 is not a file, a link or a folder").arg(QFile::decodeName(source));
    }
}

bool removeTree(const QByteArray& path)
{
    struct stat info {};
    // A missing path counts as removed, so a partial copy or a second removal still succeeds.
    if (lstat(path.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return unlink(path.constData()) == 0;
    // Owner read, write and search are added so the entries can be listed and unlinked; for
    // example, 0555 becomes 0755.
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        chmod(path.constData(), (info.st_mode & 07777) | S_IRWXU);
    std::vector<QByteArray> names;
    namesIn(path, &names);
    bool removed = true;
    // removeTree runs for every name even after a failure, and removed stays false once any entry
    // fails.
    for (const QByteArray& name : names)
        removed = removeTree(path + '/' + name) && removed;
    return removed && rmdir(path.constData()) == 0;
}

} // namespace

QString copyItem(const QString& source, const QString& destination)
{
    const QByteArray to = QFile::encodeName(destination);
    struct stat standing {};
    // lstat, so even a dangling link at the destination counts as standing. errno is set to
    // EEXIST, as for any failed call.
    if (lstat(to.constData(), &standing) == 0) {
        errno = EEXIST;
        return QStringLiteral("%1 already exists").arg(destination);
    }
    const QString error = copyTree(QFile::encodeName(source), to);
    if (!error.isEmpty()) {
        // removeTree's calls can change errno, so the copy's error is saved and restored for the
        // caller.
        const int cause = errno;
        removeTree(to);
        errno = cause;
    }
    return error;
}

bool removeItem(const QString& path)
{
    return removeTree(QFile::encodeName(path));
}

} // namespace FileTrees
