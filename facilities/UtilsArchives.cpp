#include "UtilsArchives.h"

#include "Log.h"
#include "UtilsSizes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace Utils {

namespace {

const QString zipProgram = QStringLiteral("/usr/bin/zip");

// The archive path is made absolute first: zip runs in another folder.
QString runZip(const QString& folder, const QStringList& arguments, const QString& archive)
{
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zip.setStandardOutputFile(QProcess::nullDevice());
    zip.start(zipProgram, arguments);
    if (!zip.waitForFinished(-1) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0)
        return {};
    return archive;
}

// One pattern per item: a folder by everything below it, a file by its own name.
QStringList itemPatterns(const QStringList& paths)
{
    QStringList patterns;
    for (const QString& path : paths) {
        const QFileInfo item(path);
        patterns << (item.isDir() ? zipPatternForName(item.fileName()) + "/*" : zipPatternForName(item.fileName()));
    }
    return patterns;
}

// The folder the items share, or empty when they lie in different ones or one is missing:
// zip would report success for an archive that lacks them.
QString commonFolder(const QStringList& paths)
{
    const QString folder = QFileInfo(paths.first()).absolutePath();
    for (const QString& path : paths) {
        if (QFileInfo(path).absolutePath() != folder) {
            logLine("zip: items are not in one folder: %s", qPrintable(path));
            return {};
        }
        if (!QFileInfo::exists(path)) {
            logLine("zip: no item at %s", qPrintable(path));
            return {};
        }
    }
    return folder;
}

} // namespace

QString zipPatternForName(const QString& name)
{
    QString pattern;
    for (const QChar c : name) {
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

QString zipFolder_destination(const QString& folder, const QString& archive)
{
    const QString target = QFileInfo(archive).absoluteFilePath();
    return runZip(folder, {"-r", "-db", "-dc", target, ".", "-i", "*"}, target);
}

QString zipFile_destination(const QString& file, const QString& archive)
{
    if (commonFolder({file}).isEmpty())
        return {};
    const QFileInfo item(file);
    const QString target = QFileInfo(archive).absoluteFilePath();
    return runZip(item.absolutePath(), {"-r", "-db", "-dc", target, ".", "-i", zipPatternForName(item.fileName())},
                  target);
}

QString zipFileORFolder_destination_isThisFolder(const QString& path, const QString& archive, bool isFolder)
{
    return isFolder ? zipFolder_destination(path, archive) : zipFile_destination(path, archive);
}

QString zipMultipleFiles_zipDestPath(const QStringList& paths, const QString& archive)
{
    if (paths.isEmpty())
        return {};
    const QString folder = commonFolder(paths);
    if (folder.isEmpty())
        return {};
    const QString target = QFileInfo(archive).absoluteFilePath();
    return runZip(folder, QStringList{"-r", "-q", target, ".", "-i"} + itemPatterns(paths), target);
}

QVariantMap getZipArgumentsForFileOrFolderAtPath_destPath_arrOfFilePaths(const QString& path, const QString& archive,
                                                                         const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    const QString target = QFileInfo(archive).absoluteFilePath();
    QStringList arguments{"-r", "-qdgds"};
    QString folder;
    quint64 bytes = 0;
    if (paths.size() == 1 && QFileInfo(path).isDir()) {
        arguments << "32K" << target << "." << "-i" << "*";
        folder = path;
        bytes = folderSize(path);
    } else {
        // zip runs where the items are, whatever folder the archive goes to: the patterns
        // name them relative to that folder.
        folder = commonFolder(paths);
        if (folder.isEmpty())
            return {};
        arguments << "32k" << target << "." << "-i" << itemPatterns(paths);
        bytes = paths.size() == 1 ? fileSizeAtPath(paths.first()) : multipleItemsSize(paths);
    }
    return {{"zipArgs", arguments}, {"curentDirPath", folder}, {"byteSizeNum", bytes}};
}

} // namespace Utils
