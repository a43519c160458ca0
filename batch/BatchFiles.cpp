#include "BatchFiles.h"

#include "BatchOutcome.h"
#include "UtilsFileNames.h"
#include "UtilsWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BatchFiles {

namespace {

void setFailure(QString* failure, int error)
{
    if (failure)
        *failure = BatchReason::forError(error);
}

// Writes all the bytes; false with errno set when the file took fewer.
bool writeAll(int descriptor, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

PlacingCalls& calls()
{
    static PlacingCalls current = systemPlacingCalls();
    return current;
}

// The file system has no such call (FUSE mounts and NFS answer a no-replace rename so).
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Reads all of `from` into `to`; false with errno set.
bool copyAll(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

// Copies the file into a new file at the target that no other file may stand at (an exclusive
// create), flushed to the disk; -1 with errno set, EEXIST when the name is taken.
int copyToNewFile(const char* from, const char* target)
{
    const int input = ::open(from, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (input < 0 || ::fstat(input, &info) != 0) {
        const int error = errno;
        if (input >= 0)
            ::close(input);
        errno = error;
        return -1;
    }
    const int output = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (output < 0) {
        const int error = errno;
        ::close(input);
        errno = error;
        return -1;
    }
    bool copied = copyAll(input, output) && ::fsync(output) == 0;
    int error = errno;
    if (::close(output) != 0 && copied) {
        copied = false;
        error = errno;
    }
    ::close(input);
    if (copied)
        return 0;
    // The file is ours, made just now: a half copy must not stay under the name.
    ::unlink(target);
    errno = error;
    return -1;
}

// Gives the file the target's name without replacing anything: a no-replace rename, or where
// the file system has none a hard link and the old name removed, or where it has no links either
// a copy into an exclusively created file. 0, or -1 with errno set (EEXIST: the name is taken).
int moveWithoutReplacing(const char* from, const char* target)
{
    if (calls().renameNoReplace(from, target) == 0)
        return 0;
    if (!unsupported(errno))
        return -1;
    if (calls().link(from, target) == 0) {
        ::unlink(from);
        return 0;
    }
    if (!unsupported(errno) && errno != EPERM)
        return -1;
    if (copyToNewFile(from, target) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

// Tries the free name of the moment; when another writer took it meanwhile, the next one.
QString renameToFreeName(const QString& from, const QString& folder, const QString& baseName,
                         const QString& extension, int* error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Joined by hand: the directory helper takes a name starting with ":" for a resource path
        // and would hand it back alone, so the file would land in the working directory.
        const QString target =
            folder + "/" + Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, baseName, extension);
        if (moveWithoutReplacing(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) == 0)
            return target;
        *error = errno;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// The work folder when a rename can carry a file from there to the folder: a run killed midway
// then leaves its temporary files where the next start empties them, not among the user's files.
QString stagingFolderFor(const QString& folder)
{
    const QString work = Utils::createTempFileOperationsFolderIfneeded();
    struct stat workInfo {}, folderInfo {};
    const bool sameDevice = !work.isEmpty() && ::stat(QFile::encodeName(work).constData(), &workInfo) == 0
                            && ::stat(QFile::encodeName(folder).constData(), &folderInfo) == 0
                            && workInfo.st_dev == folderInfo.st_dev;
    return sameDevice ? work : folder;
}

struct NewFile {
    QString path;
    int descriptor = -1;
};

// A new empty file for writing, from which a rename reaches the folder.
NewFile createStagingFile(const QString& folder, int* error)
{
    const QString staging = stagingFolderFor(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir(staging).filePath(
            QStringLiteral(".tavrik-batch-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0')));
        // Temporary files are usually private; an output is an ordinary file of the user's.
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0)
            return {path, descriptor};
        *error = errno;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

PlacingCalls systemPlacingCalls()
{
    return {[](const char* from, const char* to) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); },
            [](const char* from, const char* to) { return ::link(from, to); }};
}

void setPlacingCalls(const PlacingCalls& placing)
{
    calls() = placing;
}

QString newStagingPath(const QString& folder)
{
    int error = 0;
    const NewFile file = createStagingFile(folder, &error);
    if (file.descriptor >= 0)
        ::close(file.descriptor);
    return file.path;
}

QString stageBytes(const QString& folder, const QByteArray& bytes, QString* failure)
{
    if (bytes.isEmpty())
        return {};
    int error = 0;
    const NewFile file = createStagingFile(folder, &error);
    if (file.descriptor < 0) {
        setFailure(failure, error);
        return {};
    }
    const bool written = writeAll(file.descriptor, bytes.constData(), bytes.size());
    error = errno;
    if (::close(file.descriptor) != 0 && written)
        error = errno;
    else if (written)
        return file.path;
    setFailure(failure, error);
    discard(file.path);
    return {};
}

QString stageCopy(const QString& folder, const QString& source, QString* failure)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        if (failure)
            *failure = BatchReason::forSource(source);
        return {};
    }
    int error = 0;
    const NewFile file = createStagingFile(folder, &error);
    if (file.descriptor < 0) {
        setFailure(failure, error);
        return {};
    }
    bool copied = true;
    while (copied && !input.atEnd()) {
        const QByteArray chunk = input.read(1 << 20);
        copied = !chunk.isEmpty() && writeAll(file.descriptor, chunk.constData(), chunk.size());
        error = errno;
    }
    if (::close(file.descriptor) != 0 && copied) {
        copied = false;
        error = errno;
    }
    if (copied && input.error() == QFileDevice::NoError)
        return file.path;
    if (input.error() != QFileDevice::NoError && failure)
        *failure = QStringLiteral("the file could not be read");
    else
        setFailure(failure, error);
    discard(file.path);
    return {};
}

QString place(const Staged& staged, const QString& folder, QString* failure)
{
    int error = 0;
    const QString target = renameToFreeName(staged.path, folder, staged.baseName, staged.extension, &error);
    if (target.isEmpty()) {
        setFailure(failure, error);
        discard(staged.path);
    }
    return target;
}

QString moveToFreeName(const QString& source, const QString& folder, const QString& baseName,
                       const QString& extension, QString* failure)
{
    int error = 0;
    const QString moved = renameToFreeName(source, folder, baseName, extension, &error);
    if (!moved.isEmpty())
        return moved;
    if (error != EXDEV) {
        if (failure)
            *failure = QFileInfo::exists(source) ? BatchReason::forError(error) : BatchReason::forSource(source);
        return {};
    }
    const QString staged = stageCopy(folder, source, failure);
    if (staged.isEmpty())
        return {};
    const QString target = place({staged, baseName, extension}, folder, failure);
    // The source goes only once its copy stands under its new name.
    if (!target.isEmpty())
        QFile::remove(source);
    return target;
}

void discard(const QString& stagedPath)
{
    if (!stagedPath.isEmpty())
        QFile::remove(stagedPath);
}

} // namespace BatchFiles
