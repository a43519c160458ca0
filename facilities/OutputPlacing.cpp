#include "OutputPlacing.h"

#include "BoundedCopy.h"
#include "PlacingCalls.h"
#include "FailureReason.h"
#include "FileTrees.h"
#include "SameFile.h"
#include "UtilsFileNames.h"
#include "UtilsWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutputPlacing {

namespace {

const QString unnamedPrefix = QStringLiteral("/proc/self/fd/");
const QString stagingPrefix = QStringLiteral(".tavrik-batch-");

void setFailure(QString* failure, int error)
{
    if (failure)
        *failure = FailureReason::forError(error);
}

// The descriptor of a staged unnamed file, or -1 for a staged file with a name.
int unnamedDescriptor(const QString& staged)
{
    return staged.startsWith(unnamedPrefix) ? staged.mid(unnamedPrefix.size()).toInt() : -1;
}

// Whether a rename can carry a file between the two folders: they stand on one mount. A folder
// mounted a second time (a bind mount) shares its disk, yet refuses renames from the first.
bool onOneMount(const QString& a, const QString& b)
{
    struct statx first {}, second {};
    const unsigned wanted = STATX_MNT_ID;
    if (::statx(AT_FDCWD, QFile::encodeName(a).constData(), 0, wanted, &first) != 0
        || ::statx(AT_FDCWD, QFile::encodeName(b).constData(), 0, wanted, &second) != 0)
        return false;
    // A kernel that tells no mount leaves the disk to decide.
    if ((first.stx_mask & second.stx_mask & STATX_MNT_ID) != 0)
        return first.stx_mnt_id == second.stx_mnt_id;
    return first.stx_dev_major == second.stx_dev_major && first.stx_dev_minor == second.stx_dev_minor;
}

// The work folder when a rename can carry a file from there to the folder: a run killed midway
// then leaves its temporary files where the next start empties them, not among the user's files.
QString stagingFolderFor(const QString& folder)
{
    const QString work = Utils::createTempFileOperationsFolderIfneeded();
    return !work.isEmpty() && onOneMount(work, folder) ? work : folder;
}

QString newStagingName()
{
    return stagingPrefix + QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
}

// Staging files left in the folder by a run that was killed go before this process first stages
// there; one copy of the program runs, so every file it does not hold is stale.
void removeStaleStagingFiles(const QString& folder)
{
    static QMutex mutex;
    static QSet<QString> visited;
    {
        const QMutexLocker lock(&mutex);
        if (visited.contains(folder))
            return;
        visited.insert(folder);
    }
    // Staging names only: 16 hexadecimal digits, or the 6 letters and digits of earlier versions.
    static const QRegularExpression staging(QStringLiteral("^\\.tavrik-batch-([0-9a-f]{16}|[A-Za-z0-9]{6})$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({stagingPrefix + "*"}, QDir::Files | QDir::Hidden | QDir::System))
        if (staging.match(name).hasMatch() && !Utils::isWorkFileHeld(dir.filePath(name)))
            QFile::remove(dir.filePath(name));
}

// A new named file for writing, held until it is placed or discarded.
QString createNamedStagingFile(const QString& folder, int* descriptor)
{
    const QString staging = stagingFolderFor(folder);
    removeStaleStagingFiles(staging);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir(staging).filePath(newStagingName());
        // Held before it exists, so no clean-up can take it between the two.
        Utils::holdWorkFile(path);
        // Made as any file of the user's: the mode the user's umask leaves.
        *descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (*descriptor >= 0)
            return path;
        const int error = errno;
        Utils::releaseWorkFile(path);
        errno = error;
        if (error != EEXIST)
            return {};
    }
    return {};
}

// A new empty file from which the folder can receive the output: unnamed in the folder itself
// where its file system allows, so nothing is left whatever happens to the process; else a named
// one. The descriptor is open for writing; the path names it for placing; on failure -1, an empty
// path and the reason in `failure`.
QString createStagingFile(const QString& folder, int* descriptor, QString* failure)
{
    *descriptor = PlacingCalls::openUnnamed(QFile::encodeName(folder).constData());
    if (*descriptor >= 0)
        return unnamedPrefix + QString::number(*descriptor);
    const QString path = PlacingCalls::unsupported(errno) ? createNamedStagingFile(folder, descriptor) : QString();
    if (path.isEmpty())
        setFailure(failure, errno);
    return path;
}

// Flushes the file to the disk once written, so that after a power cut its name never stands for
// less than the whole; then closes it: a named one for good, an unnamed one only when placed.
QString finishStaging(const QString& path, int descriptor, bool written, int error, QString* failure)
{
    if (written && ::fsync(descriptor) != 0) {
        written = false;
        error = errno;
    }
    if (written && unnamedDescriptor(path) < 0 && ::close(descriptor) != 0) {
        written = false;
        error = errno;
        descriptor = -1;
    }
    if (written)
        return path;
    if (unnamedDescriptor(path) < 0 && descriptor >= 0)
        ::close(descriptor);
    setFailure(failure, error);
    discard(path);
    return {};
}

// Gives the staged file the free name of the moment; when another writer took it meanwhile, the
// next one. The name, or empty with errno set.
QString nameStaged(const QString& staged, const QString& folder, const QString& baseName, const QString& extension)
{
    const int unnamed = unnamedDescriptor(staged);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Joined by hand: the directory helper takes a name starting with ":" for a resource path
        // and would hand it back alone, so the file would land in the working directory.
        const QString target =
            folder + "/" + Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, baseName, extension);
        const QByteArray to = QFile::encodeName(target);
        const int named = unnamed >= 0 ? PlacingCalls::linkUnnamed(unnamed, to.constData())
                                       : PlacingCalls::moveWithoutReplacing(QFile::encodeName(staged).constData(),
                                                                               to.constData());
        if (named == 0)
            return target;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

QString stageBytes(const QString& folder, const QByteArray& bytes, QString* failure)
{
    if (bytes.isEmpty())
        return {};
    int descriptor = -1;
    const QString path = createStagingFile(folder, &descriptor, failure);
    if (path.isEmpty())
        return {};
    const bool written = PlacingCalls::writeAll(descriptor, bytes.constData(), bytes.size());
    return finishStaging(path, descriptor, written, errno, failure);
}

QString stageCopy(const QString& folder, const QString& source, QString* failure)
{
    int descriptor = -1;
    const QString path = createStagingFile(folder, &descriptor, failure);
    if (path.isEmpty())
        return {};
    using Ending = BoundedCopy::Result::Ending;
    const BoundedCopy::Result copied = BoundedCopy::copyFile(QFile::encodeName(source), descriptor);
    if (copied.ending == Ending::Copied) {
        // A copy keeps its source's permissions and times.
        ::fchmod(descriptor, copied.source.st_mode & 0777);
        const timespec times[2] = {copied.source.st_atim, copied.source.st_mtim};
        ::futimens(descriptor, times);
    }
    if (copied.ending == Ending::Copied || copied.ending == Ending::WriteFailed)
        return finishStaging(path, descriptor, copied.ending == Ending::Copied, copied.error, failure);
    finishStaging(path, descriptor, false, 0, nullptr);
    if (failure) {
        switch (copied.ending) {
        case Ending::NotOpened: *failure = FailureReason::forSource(source); break;
        case Ending::ReadFailed: *failure = QStringLiteral("the file could not be read"); break;
        // Worded as the batch workers word an image that never came.
        case Ending::ReadStalled: *failure = QStringLiteral("it took too long to read"); break;
        default: *failure = QStringLiteral("it took too long to write"); break;
        }
    }
    return {};
}

QString stageItemCopy(const QString& folder, const QString& source, QString* failure)
{
    // A link is copied as a link: only a file's bytes need reading.
    const bool link = QFileInfo(source).isSymLink();
    if (!link && ::faccessat(AT_FDCWD, QFile::encodeName(source).constData(), R_OK, AT_EACCESS) != 0) {
        if (failure)
            *failure = FailureReason::forSource(source);
        return {};
    }
    // A file's copy is staged as every output is, so a copy cut short leaves nothing named.
    if (!link)
        return stageCopy(folder, source, failure);
    // A link is made in one call: there is no part of it to be cut short.
    const QString staging = stagingFolderFor(folder);
    removeStaleStagingFiles(staging);
    const QString path = QDir(staging).filePath(newStagingName());
    Utils::holdWorkFile(path);
    if (FileTrees::copyItem(source, path).isEmpty())
        return path;
    const int error = errno;
    Utils::releaseWorkFile(path);
    setFailure(failure, error);
    return {};
}

QString stageWrittenFile(const QString& folder, const std::function<bool(const QString& path)>& write, QString* failure)
{
    const QString work = Utils::createTempFileOperationsFolderIfneeded();
    if (work.isEmpty()) {
        setFailure(failure, errno);
        return {};
    }
    const QString path = QDir(work).filePath(newStagingName());
    Utils::holdWorkFile(path);
    const int written = write(path) ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC) : -1;
    const bool flushed = written >= 0 && ::fsync(written) == 0;
    if (written >= 0)
        ::close(written);
    if (!flushed) {
        discard(path);
        return {};
    }
    // From the work folder a rename reaches only folders on its file system; others get a copy.
    if (stagingFolderFor(folder) == work)
        return path;
    const QString staged = stageCopy(folder, path, failure);
    discard(path);
    return staged;
}

QString place(const Staged& staged, const QString& folder, QString* failure)
{
    const QString target = nameStaged(staged.path, folder, staged.baseName, staged.extension);
    if (target.isEmpty()) {
        setFailure(failure, errno);
        discard(staged.path);
        return {};
    }
    if (const int unnamed = unnamedDescriptor(staged.path); unnamed >= 0)
        ::close(unnamed);
    else
        Utils::releaseWorkFile(staged.path);
    return target;
}

QString moveToFreeName(const QString& source, const QString& folder, const QString& baseName,
                       const QString& extension, QString* failure)
{
    // Moved onto its own name, a file would otherwise take the next free one ("photo 1.jpg").
    const QString ownName = baseName + (extension.isEmpty() ? QString() : "." + extension);
    if (const QFileInfo item(source); item.fileName() == ownName && isSameFile(item.absolutePath(), folder))
        return source;
    const QString moved = nameStaged(source, folder, baseName, extension);
    if (!moved.isEmpty())
        return moved;
    if (errno != EXDEV) {
        const int error = errno;
        if (failure)
            *failure = QFileInfo::exists(source) ? FailureReason::forMove(error, source) : FailureReason::forSource(source);
        return {};
    }
    const QString staged = stageItemCopy(folder, source, failure);
    if (staged.isEmpty())
        return {};
    const QString target = place({staged, baseName, extension}, folder, failure);
    if (target.isEmpty())
        return {};
    // The source goes only once its copy stands under its new name; where it cannot go, the copy
    // goes instead, so the user never holds two after a move.
    if (::unlink(QFile::encodeName(source).constData()) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(target).constData());
        if (failure)
            *failure = FailureReason::forOriginalKept(error, source);
        return {};
    }
    return target;
}

void discard(const QString& stagedPath)
{
    if (const int unnamed = unnamedDescriptor(stagedPath); unnamed >= 0) {
        ::close(unnamed);
    } else if (!stagedPath.isEmpty()) {
        QFile::remove(stagedPath);
        Utils::releaseWorkFile(stagedPath);
    }
}

} // namespace OutputPlacing
