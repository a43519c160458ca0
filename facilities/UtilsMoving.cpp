#include "UtilsMoving.h"

#include "FileTrees.h"
#include "Log.h"
#include "UtilsFileNames.h"
#include "UtilsFolders.h"
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Utils {

namespace {

// Moves one item to a free destination; across file systems it copies and then removes the
// source, so a failed copy leaves the source whole. Empty on success, else the reason.
QString moveItem(const QString& source, const QString& destination)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0)
        return {};
    if (errno != EXDEV)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (const QString error = FileTrees::copyItem(source, destination); !error.isEmpty())
        return QStringLiteral("could not copy %1 to %2: %3").arg(source, destination, error);
    return FileTrees::removeItem(source) ? QString() : QStringLiteral("copied, but could not remove %1").arg(source);
}

// The same item on disk, a link being an item of its own: a link at the destination to the
// moved file is replaced by the file, not taken for it.
bool isSameItem(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return lstat(QFile::encodeName(a).constData(), &first) == 0 &&
           lstat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The item standing at the destination is set aside until the new one is in place, so a
// failed move gives it back instead of losing both.
QString replaceItem(const QString& source, const QString& destination)
{
    const QString aside = QFileInfo(destination).path() + "/." + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (std::rename(QFile::encodeName(destination).constData(), QFile::encodeName(aside).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QString error = moveItem(source, destination);
    if (error.isEmpty())
        FileTrees::removeItem(aside);
    else
        std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(destination).constData());
    return error;
}

// A name typed by the user must name one folder inside the parent, never climb out of it.
bool isPlainFolderName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

} // namespace

void moveOneOrMultipleFiles_to(const QStringList& paths, const QString& folder)
{
    for (const QString& path : paths) {
        const QString destination = folder + "/" + QFileInfo(path).fileName();
        // Moving an item onto itself would first set it aside and then find nothing to move.
        if (isSameItem(path, destination))
            continue;
        const QString error =
            itemExistsAtPath(destination) ? replaceItem(path, destination) : moveItem(path, destination);
        if (!error.isEmpty())
            logLine("errorMovingFile>>%s", qPrintable(error));
    }
}

void moveSelectedFilesIntoFolder_userEnteredFolderName(const QStringList& paths, const QString& name)
{
    if (paths.isEmpty())
        return;
    if (!isPlainFolderName(name)) {
        logLine("refused folder name %s", qPrintable(name));
        return;
    }
    const QString parent = QFileInfo(paths.first()).path();
    QString target = parent + "/" + name;
    // A file of that name is no place for the items either.
    if (itemExistsAtPath(target))
        target = parent + "/" + nameForNewFileOrFolder_defaultName_fileExtension(parent, name, QString());
    createfolder_AndPutFilesThere(target, paths);
}

void createfolder_AndPutFilesThere(const QString& folder, const QStringList& paths)
{
    if (createFolderAtPath(folder).isEmpty() || !isThisAFolderHere(folder))
        return;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        // A folder moves whole, hidden items included; a name already taken gets a free one
        // so nothing is overwritten.
        QString destination = folder + "/" + name;
        if (itemExistsAtPath(destination)) {
            const QFileInfo item(name);
            const bool plainFile = !QFileInfo(path).isDir() && !item.suffix().isEmpty();
            destination = folder + "/" +
                          nameForNewFileOrFolder_defaultName_fileExtension(
                              folder, plainFile ? item.completeBaseName() : name, plainFile ? item.suffix() : QString());
        }
        const QString error = moveItem(path, destination);
        if (!error.isEmpty())
            logLine("errorMovingFile>>%s", qPrintable(error));
    }
}

void trashFiles(const QStringList& paths)
{
    // A fresh account may have no data folder yet, and the Trash is made only inside one.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    for (const QString& path : paths) {
        if (checkIfVolumeIsRemovable(path)) {
            if (!Volumes::eject(path))
                logLine("%s , %s", "the volume could not be ejected", qPrintable(QFileInfo(path).fileName()));
            continue;
        }
        QFile item(path);
        if (!item.moveToTrash())
            logLine("%s , %s", qPrintable(item.errorString()), qPrintable(QFileInfo(path).fileName()));
    }
}

bool checkIfVolumeIsRemovable(const QString& path)
{
    return Volumes::isRemovableMountPoint(path);
}

bool checkIfPathIsAVolume(const QString& path)
{
    return Volumes::isLocalMountPoint(path);
}

bool checkIfMoveToSameVolume_moveDest(const QString& path, const QString& destination)
{
    const QString root = Volumes::mountRoot(path);
    return !root.isEmpty() && root == Volumes::mountRoot(destination);
}

} // namespace Utils
