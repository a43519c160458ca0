/*
 * Measures disk usage, counts items and formats byte counts for display. Sizes come from the
 * blocks lstat reports, so they show space used on disk rather than file length, and a link is
 * measured as itself. folderSize recurses through visible entries and skips dot-names, while the
 * item counter includes hidden ones. Readable sizes use decimal thousands with a set number of
 * fraction digits per unit.
 */
#include "UtilsSizes.h"

#include "Log.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QUrl>
#include <array>
#include <cmath>
#include <sys/stat.h>

namespace Utils {

quint64 fileSizeAtPath(const QString& path)
{
    struct stat item {};
    if (lstat(QFile::encodeName(path).constData(), &item) != 0 || S_ISDIR(item.st_mode))
        return 0;
    // st_blocks is taken as 512-byte units, so a small file that occupies 8 blocks reports 4096
    // bytes.
    return quint64(item.st_blocks) * 512;
}

quint64 folderSize(const QString& path)
{
    const QDir folder(path);
    // An unreadable folder is logged and counts 0; the walk above it goes on.
    if (!folder.isReadable()) {
        logLine("ERROR ENUMERATING FOLDER> %s, %s", qPrintable(QUrl::fromLocalFile(path).toString()),
                "folder cannot be read");
        return 0;
    }
    quint64 total = 0;
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Dot-named entries, and everything inside them, are left out of the total.
        if (isPathInvisible(entry.filePath(), entry.isDir()))
            continue;
        // A symbolic link to a folder is measured as the link itself, so the walk never follows
        // it.
        if (entry.isDir() && !entry.isSymLink())
            total += folderSize(entry.filePath());
        else
            total += fileSizeAtPath(entry.filePath());
    }
    return total;
}

quint64 multipleItemsSize(const QStringList& paths)
{
    quint64 total = 0;
    for (const QString& path : paths) {
        total += fileSizeAtPath(path);
        // A folder adds its own entry's blocks as well as its contents. A single folder passed to
        // getTheSizeOfItemsInArr counts only its contents, so the two totals can differ slightly.
        if (QFileInfo(path).isDir())
            total += folderSize(path);
    }
    return total;
}

QString getHumanReadableSizeFrom(quint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    struct Unit {
        const char* name;
        int digits;
    };
    // Fraction digits per unit: whole KB, one digit for MB and two for larger units. EB is the
    // last unit, so the loop stops there.
    static constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    double value = double(bytes) / 1000;
    size_t unit = 0;
    // A value that rounds up to 1000 is shown in the next unit ("1 MB", not "1000 KB").
    while (unit + 1 < units.size()) {
        const double scale = std::pow(10.0, units[unit].digits);
        // Rounding at the unit's digits decides the unit. 999,999 bytes is 999.999 KB, which
        // rounds to 1000, so it moves on to 0.999999 MB and prints as "1 MB".
        if (std::round(value * scale) / scale < 1000)
            break;
        value /= 1000;
        ++unit;
    }
    QLocale locale;
    // With no group separators, the zero trimming below sees only the number's own digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString number = locale.toString(value, 'f', units[unit].digits);
    if (units[unit].digits > 0) {
        // Trailing zeros and then a bare decimal point are dropped, so 1,500,000 bytes gives "1.5
        // MB" and 2,000,000 bytes gives "2 MB".
        while (number.endsWith('0'))
            number.chop(1);
        if (number.endsWith(locale.decimalPoint()))
            number.chop(locale.decimalPoint().size());
    }
    return number + ' ' + QLatin1String(units[unit].name);
}

QString getTheSizeOfItemsInArr(const QStringList& paths)
{
    if (paths.isEmpty())
        return QStringLiteral("n/a");
    if (paths.size() > 1)
        return getHumanReadableSizeFrom(multipleItemsSize(paths));
    const QString& path = paths.first();
    return getHumanReadableSizeFrom(QFileInfo(path).isDir() ? folderSize(path) : fileSizeAtPath(path));
}

quint64 getNumberOfFilesInFolder(const QString& path)
{
    quint64 count = 0;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

quint64 getNumberOfFilesInArrPlusSubDir(const QStringList& paths)
{
    quint64 count = 0;
    for (const QString& path : paths)
        count += 1 + (QFileInfo(path).isDir() ? getNumberOfFilesInFolder(path) : 0);
    return count;
}

bool checkIfTheresEnoughSpaceForNumberOfBytes_OfFileSystemForPath(quint64 bytes, const QString& path)
{
    const QStorageInfo volume(path);
    // The comparison is strict, so exactly the free amount does not fit. An invalid or not-ready
    // volume counts as having no room.
    return volume.isValid() && volume.isReady() && bytes < quint64(volume.bytesAvailable());
}

bool isPathInvisible(const QString& path, bool)
{
    return QFileInfo(path).fileName().startsWith('.');
}

} // namespace Utils
