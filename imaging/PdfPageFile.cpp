/*
 * Turns an image file into a PageFile that holds everything its page needs, and later adds that
 * page to a PdfDocument. pageFileOf tries keptPageFile first, which keeps a JPEG's or PNG's own
 * bytes when the document can carry them; otherwise the image is decoded and pixelsFile serialises
 * its 8-bit pixels with their size. appendPageFile embeds kept bytes as they are or rebuilds an
 * Image through imageOfPixelsFile, so those two must agree on the header's layout.
 */
#include "PdfPageFile.h"

#include "BitmapEncoding.h"
#include "ImagingFailure.h"
#include "UtilsOwnFormat.h"

#include <QDataStream>
#include <QFile>

namespace PdfExport {

namespace {

// A page's decoded pixels with their size in points: as the page takes them, with no encoding to
// spend time on.
QByteArray pixelsFile(const Image& image)
{
    return guardImaging("Reading a PDF page", QByteArray(), [&] {
        const std::shared_ptr<Bitmap> bitmap = image.firstBitmap();
        if (!bitmap)
            return QByteArray();
        vips::VImage pixels = bitmap->pixelsForOnePass();
        // Other sample formats are cast to 8 bits, the only format imageOfPixelsFile reads back.
        if (pixels.format() != VIPS_FORMAT_UCHAR)
            pixels = pixels.cast(VIPS_FORMAT_UCHAR);
        QByteArray file;
        // Header: width, height and bands as qint32, then the size in points; the raw samples
        // follow it.
        QDataStream(&file, QIODevice::WriteOnly) << qint32(pixels.width()) << qint32(pixels.height()) << qint32(pixels.bands())
                                                 << image.size().width << image.size().height;
        size_t length = 0;
        void* memory = pixels.write_to_memory(&length);
        file.append(static_cast<const char*>(memory), qsizetype(length));
        g_free(memory);
        return file;
    });
}

std::shared_ptr<Image> imageOfPixelsFile(const QByteArray& file)
{
    QDataStream in(file);
    qint32 width = 0, height = 0, bands = 0;
    Size points;
    in >> width >> height >> bands >> points.width >> points.height;
    const qsizetype header = in.device()->pos();
    // Rejects a truncated or padded file: 2×3 pixels with 4 bands need exactly 24 bytes after the
    // header. Any band count but 3 or 4 gives no image.
    if (in.status() != QDataStream::Ok || width < 1 || height < 1 || (bands != 3 && bands != 4)
        || file.size() - header != qsizetype(width) * height * bands)
        return nullptr;
    return guardImaging("Making a PDF page", std::shared_ptr<Image>(), [&] {
        VipsImage* copied = vips_image_new_from_memory_copy(file.constData() + header, size_t(file.size() - header), width,
                                                            height, bands, VIPS_FORMAT_UCHAR);
        if (!copied)
            throw vips::VError();
        const auto bitmap = std::make_shared<Bitmap>(
            vips::VImage(copied).copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)), points);
        // Three bands carry no alpha.
        bitmap->setOpaque(bands == 3);
        return std::make_shared<Image>(points, std::vector<std::shared_ptr<Bitmap>>{bitmap});
    });
}

} // namespace

std::optional<PageFile> keptPageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // peek leaves the read position at the start, so readAll below still returns the whole file.
    const unsigned type = Utils::ownFileTypeOfHead(path, file.peek(64));
    if (type != BitmapFileType::JPEG && type != BitmapFileType::PNG)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Kept only when the document can embed these bytes; otherwise nullopt sends pageFileOf to
    // decoding.
    if (type == BitmapFileType::JPEG && PdfDocument::carriesJpeg(bytes))
        return PageFile{PageFile::Kind::Jpeg, bytes};
    if (type == BitmapFileType::PNG && PdfDocument::carriesPng(bytes))
        return PageFile{PageFile::Kind::Png, bytes};
    return std::nullopt;
}

PageFile pageFileOf(const QString& path)
{
    if (std::optional<PageFile> kept = keptPageFile(path))
        return std::move(*kept);
    const std::shared_ptr<Image> image = Image::fromFile(path);
    QByteArray pixels = image ? pixelsFile(*image) : QByteArray();
    // An unreadable image, or one without a bitmap, gives a None page, which appendPageFile turns
    // into false.
    return pixels.isEmpty() ? PageFile{} : PageFile{PageFile::Kind::Pixels, std::move(pixels)};
}

bool appendPageFile(PdfDocument& document, const PageFile& page)
{
    switch (page.kind) {
    case PageFile::Kind::Jpeg: return document.appendJpegPage(page.bytes);
    case PageFile::Kind::Png: return document.appendPngPage(page.bytes);
    case PageFile::Kind::Pixels: {
        const std::shared_ptr<Image> image = imageOfPixelsFile(page.bytes);
        return image && document.appendPage(*image);
    }
    case PageFile::Kind::None: return false;
    }
    return false;
}

} // namespace PdfExport
