#pragma once
// A snapshot of what a drag carries, in the four kinds a drop target asks for: file names, a URL,
// image data (the TIFF kind: any raster image data) and file promises (files the source writes
// only once it is told where). Taken when the drag arrives; the drag itself is gone afterwards,
// except that a promise made from a drop can be kept only while that drop is being handled.

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QMimeData;

enum class PasteboardType { FileNames, URL, String, TIFF, FilePromise };

class Pasteboard {
public:
    // Asked to write the promised files into a folder; answers the names it wrote there.
    using PromiseWriter = std::function<QStringList(const QString& destinationFolder)>;

    Pasteboard() = default;
    static Pasteboard fromMimeData(const QMimeData& data);

    QList<PasteboardType> types() const { return types_; }
    bool hasType(PasteboardType type) const { return types_.contains(type); }
    // The first of `wanted`, in its order, that the pasteboard offers.
    std::optional<PasteboardType> availableTypeFromArray(const QList<PasteboardType>& wanted) const;

    // The file-names property list: absolute paths of the dragged local files.
    QStringList fileNames() const { return fileNames_; }
    QList<QUrl> urls() const { return urls_; }
    QString string() const { return string_; }
    QByteArray imageData() const { return imageData_; }

    // Whether an image can be made from what is offered: image data, or a URL naming an image file.
    bool canInitImage() const;

    void setPromise(PromiseWriter writer);
    QStringList namesOfPromisedFilesDroppedAtDestination(const QString& folder) const;

    // Building blocks for snapshots made by hand (tests, other drag sources).
    void setFileNames(const QStringList& paths);
    void setUrls(const QList<QUrl>& urls);
    void setString(const QString& text);
    void setImageData(const QByteArray& data);

private:
    void addType(PasteboardType type);

    QList<PasteboardType> types_;
    QStringList fileNames_;
    QList<QUrl> urls_;
    QString string_;
    QByteArray imageData_;
    PromiseWriter promise_;
};
