#include "FileKinds.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace FileKinds {

namespace {

bool inheritsFrom(const QString& type, const QString& parent)
{
    static const QMimeDatabase database;
    const QMimeType mime = database.mimeTypeForName(type);
    return mime.isValid() && mime.inherits(parent);
}

} // namespace

QString preferredTypeForFileName(const QString& fileName)
{
    static const QMimeDatabase database;
    // The extension alone decides: whole-name patterns ("README", "Makefile") must not give a kind,
    // and a path is never opened or looked at on disk.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return QString();
    const QList<QMimeType> types = database.mimeTypesForFileName(QStringLiteral("file") + name.sliced(dot));
    return types.isEmpty() ? QString() : types.first().name();
}

bool conformsToImage(const QString& type)
{
    return type.startsWith(QLatin1String("image/"));
}

bool conformsToText(const QString& type)
{
    return inheritsFrom(type, QStringLiteral("text/plain"));
}

bool isFilePackage(const QString& folderPath)
{
    return QFileInfo(folderPath).isDir() && QFileInfo::exists(folderPath + "/Contents/Info.plist");
}

} // namespace FileKinds
