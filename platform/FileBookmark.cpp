#include "FileBookmark.h"

#include "PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace FileBookmark {

namespace {

const QString pathKey = QStringLiteral("path");
const QString deviceKey = QStringLiteral("device");
const QString inodeKey = QStringLiteral("inode");
const QString bornKey = QStringLiteral("born");

struct Identity {
    QString device, inode, born;  // born: the creation time, where the file system keeps one
};

// An inode number freed by a removal is soon given to a new item; the creation time tells the
// two apart where the file system records it.
std::optional<Identity> identityOf(const QString& path)
{
    struct statx item {};
    if (statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_INO | STATX_BTIME, &item) != 0)
        return std::nullopt;
    const QString born = item.stx_mask & STATX_BTIME
                             ? QStringLiteral("%1.%2").arg(item.stx_btime.tv_sec).arg(item.stx_btime.tv_nsec)
                             : QString();
    return Identity{QString::number(quint64(makedev(item.stx_dev_major, item.stx_dev_minor))),
                    QString::number(quint64(item.stx_ino)), born};
}

} // namespace

QUrl fileUrlForPath(const QString& path)
{
    QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(cleaned).isDir() && !cleaned.endsWith('/'))
        cleaned += '/';
    return QUrl::fromLocalFile(cleaned);
}

QByteArray create(const QUrl& url)
{
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    const auto item = identityOf(path);
    if (path.isEmpty() || !item)
        return {};
    // Inode numbers can pass 2^63 on some file systems; a text form keeps every bit.
    return propertyListXml(
        QVariantMap{{pathKey, path}, {deviceKey, item->device}, {inodeKey, item->inode}, {bornKey, item->born}});
}

std::optional<Resolved> resolve(const QByteArray& data)
{
    const QVariantMap record = parsePropertyList(data).value_or(QVariant()).toMap();
    const QString path = record.value(pathKey).toString();
    if (path.isEmpty())
        return std::nullopt;
    const auto isRecordedItem = [&](const Identity& item) {
        const QString born = record.value(bornKey).toString();
        return record.value(deviceKey).toString() == item.device && record.value(inodeKey).toString() == item.inode &&
               (born.isEmpty() || item.born.isEmpty() || born == item.born);
    };
    if (const auto item = identityOf(path))
        // Another item at the path is not what the user allowed: no renewal without asking.
        return isRecordedItem(*item) ? std::optional(Resolved{fileUrlForPath(path), false}) : std::nullopt;
    const QFileInfoList siblings =
        QFileInfo(path).dir().entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& sibling : siblings)
        if (const auto item = identityOf(sibling.filePath()); item && isRecordedItem(*item))
            return Resolved{fileUrlForPath(sibling.filePath()), true};
    return std::nullopt;
}

} // namespace FileBookmark
