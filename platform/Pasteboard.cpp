/*
 * Builds a snapshot from Qt drag data for a drop target to query. Each setter stores its value and
 * records its kind once, at first use. types() therefore lists kinds in the order fromMimeData
 * found them, and availableTypeFromArray answers the first wanted kind present. The file promise
 * holds a pointer to the drag data, not a copy of it.
 */
#include "Pasteboard.h"

#include "DirectSave.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>

Pasteboard Pasteboard::fromMimeData(const QMimeData& data)
{
    Pasteboard board;
    if (data.hasUrls()) {
        QStringList files;
        QList<QUrl> urls;
        for (const QUrl& url : data.urls())
            (url.isLocalFile() ? files.append(url.toLocalFile()) : urls.append(url));
        // The FileNames kind is offered only when at least one URL is a local file.
        if (!files.isEmpty())
            board.setFileNames(files);
        // Every URL, local or remote, is kept under the URL kind.
        board.setUrls(data.urls());
    }
    for (const QString& format : data.formats()) {
        // Only the first image/ format the source lists is kept, whatever its encoding.
        if (format.startsWith("image/")) {
            board.setImageData(data.data(format));
            break;
        }
    }
    // Used only when no image/ format gave data: the QImage Qt builds from the drag is stored as
    // PNG bytes.
    if (!board.hasType(PasteboardType::TIFF) && data.hasImage()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG");
        board.setImageData(png);
    }
    if (data.hasText())
        board.setString(data.text());
    if (DirectSave::isOffered(data)) {
        const QMimeData* drop = &data;
        // The pointer stays valid only while the drop's QMimeData lives.
        board.setPromise([drop](const QString& folder) { return DirectSave::saveInto(*drop, folder); });
    }
    return board;
}

std::optional<PasteboardType> Pasteboard::availableTypeFromArray(const QList<PasteboardType>& wanted) const
{
    for (PasteboardType type : wanted)
        if (hasType(type))
            return type;
    return std::nullopt;
}

bool Pasteboard::canInitImage() const
{
    if (hasType(PasteboardType::TIFF))
        return true;
    static const QMimeDatabase mimeTypes;
    for (const QUrl& url : urls_) {
        const QString name = url.fileName();
        // A URL is judged by its file name's extension alone; nothing is opened or fetched.
        if (!name.isEmpty() && mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().startsWith("image/"))
            return true;
    }
    return false;
}

void Pasteboard::setPromise(PromiseWriter writer)
{
    promise_ = std::move(writer);
    addType(PasteboardType::FilePromise);
}

QStringList Pasteboard::namesOfPromisedFilesDroppedAtDestination(const QString& folder) const
{
    // Without a promise, the answer is an empty list.
    return promise_ ? promise_(folder) : QStringList{};
}

void Pasteboard::setFileNames(const QStringList& paths)
{
    fileNames_ = paths;
    addType(PasteboardType::FileNames);
}

void Pasteboard::setUrls(const QList<QUrl>& urls)
{
    urls_ = urls;
    if (!urls.isEmpty())
        addType(PasteboardType::URL);
}

void Pasteboard::setString(const QString& text)
{
    string_ = text;
    addType(PasteboardType::String);
}

void Pasteboard::setImageData(const QByteArray& data)
{
    imageData_ = data;
    addType(PasteboardType::TIFF);
}

void Pasteboard::addType(PasteboardType type)
{
    // A kind set twice keeps its first position in types().
    if (!types_.contains(type))
        types_.append(type);
}
