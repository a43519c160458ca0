/*
 * Guesses an image file's type from its first byte, falling back to its extension, and maps types
 * to extensions and back. headOfRegularFile does the reading through openRegularFile; a negative
 * descriptor yields an empty head, and so an answer by extension alone.
 */
#include "UtilsFileTypes.h"

#include "BitmapEncoding.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace Utils {

namespace {

// The signature byte each format starts with; nothing for a byte no format claims.
std::optional<unsigned> fileTypeFromFirstByte(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    // A single byte decides, so any data starting with 'B' counts as BMP; the rest of the
    // signature is not checked.
    switch (static_cast<unsigned char>(data.front())) {
    case 0xFF: return BitmapFileType::JPEG;
    case 'B': return BitmapFileType::BMP;
    case 'G': return BitmapFileType::GIF;
    case 'I':
    case 'M': return BitmapFileType::TIFF;
    case 0x89: return BitmapFileType::PNG;
    default: return std::nullopt;
    }
}

} // namespace

QString getImageExtensionString(unsigned fileType)
{
    switch (fileType) {
    case BitmapFileType::TIFF: return QStringLiteral("tiff");
    case BitmapFileType::BMP: return QStringLiteral("bmp");
    case BitmapFileType::GIF: return QStringLiteral("gif");
    case BitmapFileType::JPEG:
    case BitmapFileType::JPEG2000: return QStringLiteral("jpg");
    case BitmapFileType::PNG: return QStringLiteral("png");
    default: return {};
    }
}

unsigned getImageFileTypeFromExtension(const QString& extension)
{
    if (extension == "png")
        return BitmapFileType::PNG;
    if (extension == "jpg" || extension == "jpeg")
        return BitmapFileType::JPEG;
    if (extension == "gif")
        return BitmapFileType::GIF;
    if (extension == "tiff" || extension == "tif")
        return BitmapFileType::TIFF;
    if (extension == "bmp")
        return BitmapFileType::BMP;
    // An unknown or empty extension falls back to PNG, as unknown data does.
    return BitmapFileType::PNG;
}

unsigned getImageFileTypeFromData(const QByteArray& data)
{
    return fileTypeFromFirstByte(data).value_or(BitmapFileType::PNG);
}

unsigned getImageFileTypeFromPath(const QString& path)
{
    return getImageFileTypeFromHead(path, headOfRegularFile(path, 1));
}

unsigned getImageFileTypeFromHead(const QString& path, const QByteArray& head)
{
    if (const std::optional<unsigned> type = fileTypeFromFirstByte(head))
        return *type;
    return getImageFileTypeFromExtension(QFileInfo(path).suffix());
}

QByteArray headOfRegularFile(const QString& path, qsizetype length)
{
    const int descriptor = openRegularFile(QFile::encodeName(path).constData());
    if (descriptor < 0)
        return {};
    QByteArray head(length, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < length) {
        const ssize_t read = ::read(descriptor, head.data() + got, size_t(length - got));
        // A read interrupted by a signal is retried; end of file or any other error stops with
        // what was read so far.
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += read;
    }
    ::close(descriptor);
    // Shrinks the array to the bytes actually read, so a short file gives a shorter head and a
    // failed first read an empty one.
    head.truncate(got);
    return head;
}

} // namespace Utils
