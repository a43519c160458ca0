#include "BatchFiles.h"

#include "UtilsFileNames.h"
#include "UtilsWorkFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace BatchFiles {

namespace {

// Tries the free name of the moment; when another writer took it meanwhile, the next one.
QString renameToFreeName(const QString& from, const QString& folder, const QString& baseName,
                         const QString& extension, int* error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Joined by hand: the directory helper takes a name starting with ":" for a resource path
        // and would hand it back alone, so the file would land in the working directory.
        const QString target =
            folder + "/" + Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, baseName, extension);
        if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_NOREPLACE)
            == 0)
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

} // namespace

QString newStagingPath(const QString& folder)
{
    QTemporaryFile file(QDir(stagingFolderFor(folder)).filePath(QStringLiteral(".tavrik-batch-XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    // Temporary files are private; an output is an ordinary file of the user's.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    return file.fileName();
}

QString stageBytes(const QString& folder, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    const QString path = newStagingPath(folder);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return path;
    discard(path);
    return {};
}

QString stageCopy(const QString& folder, const QString& source)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return {};
    const QString path = newStagingPath(folder);
    if (path.isEmpty())
        return {};
    QFile output(path);
    bool copied = output.open(QIODevice::WriteOnly);
    while (copied && !input.atEnd()) {
        const QByteArray chunk = input.read(1 << 20);
        copied = !chunk.isEmpty() && output.write(chunk) == chunk.size();
    }
    copied = copied && output.flush();
    output.close();
    if (copied && input.error() == QFileDevice::NoError)
        return path;
    discard(path);
    return {};
}

QString place(const Staged& staged, const QString& folder)
{
    int error = 0;
    const QString target = renameToFreeName(staged.path, folder, staged.baseName, staged.extension, &error);
    if (target.isEmpty())
        discard(staged.path);
    return target;
}

QString moveToFreeName(const QString& source, const QString& folder, const QString& baseName,
                       const QString& extension)
{
    int error = 0;
    const QString moved = renameToFreeName(source, folder, baseName, extension, &error);
    if (!moved.isEmpty() || error != EXDEV)
        return moved;
    const QString staged = stageCopy(folder, source);
    if (staged.isEmpty())
        return {};
    const QString target = place({staged, baseName, extension}, folder);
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
