#include "FileBookmark.h"

#include "PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace FileBookmark {

namespace {

const QString pathKey = QStringLiteral("path");
const QString deviceKey = QStringLiteral("device");
const QString inodeKey = QStringLiteral("inode");

std::optional<struct stat> statPath(const QString& path)
{
    struct stat item {};
    if (stat(QFile::encodeName(path).constData(), &item) != 0)
        return std::nullopt;
    return item;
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
    const auto item = statPath(path);
    if (path.isEmpty() || !item)
        return {};
    // Inode numbers can pass 2^63 on some file systems; a text form keeps every bit.
    return propertyListXml(QVariantMap{{pathKey, path},
                                       {deviceKey, QString::number(quint64(item->st_dev))},
                                       {inodeKey, QString::number(quint64(item->st_ino))}});
}

std::optional<Resolved> resolve(const QByteArray& data)
{
    const QVariantMap record = parsePropertyList(data).value_or(QVariant()).toMap();
    const QString path = record.value(pathKey).toString();
    if (path.isEmpty())
        return std::nullopt;
    const auto item = statPath(path);
    if (!item)
        return std::nullopt;
    const bool same = record.value(deviceKey).toString() == QString::number(quint64(item->st_dev)) &&
                      record.value(inodeKey).toString() == QString::number(quint64(item->st_ino));
    return Resolved{fileUrlForPath(path), !same};
}

} // namespace FileBookmark
