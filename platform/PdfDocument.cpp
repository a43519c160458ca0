#include "PdfDocument.h"

#include "ImagingFailure.h"

#include <QList>
#include <QtEndian>
#include <cctype>
#include <optional>
#include <string>
#include <zlib.h>

namespace {

// Viewers and printers refuse pages of more pixels a side than this.
constexpr int kLargestSide = 32767;

// A number as PDF writes it: no exponent, no trailing zeros.
QByteArray pdfNumber(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

QByteArray imageEntries(int width, int height, int colours)
{
    return "/Type /XObject /Subtype /Image /Width " + QByteArray::number(width) + " /Height " + QByteArray::number(height)
           + " /ColorSpace " + (colours == 1 ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8";
}

// Deflates what it is given into a PDF stream, or into memory when no writer is given.
class Deflater {
public:
    explicit Deflater(PdfWriter* writer) : writer_(writer)
    {
        ok_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK;
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool add(const unsigned char* data, size_t length) { return run(data, length, Z_NO_FLUSH); }
    bool finish() { return run(nullptr, 0, Z_FINISH); }
    const QByteArray& inMemory() const { return memory_; }

private:
    bool run(const unsigned char* data, size_t length, int flush)
    {
        stream_.next_in = const_cast<unsigned char*>(data);
        stream_.avail_in = uInt(length);
        int status = Z_OK;
        do {
            unsigned char out[64 * 1024];
            stream_.next_out = out;
            stream_.avail_out = sizeof out;
            status = deflate(&stream_, flush);
            const qint64 produced = qint64(sizeof out - stream_.avail_out);
            if (writer_)
                writer_->writeStreamData(reinterpret_cast<const char*>(out), produced);
            else
                memory_.append(reinterpret_cast<const char*>(out), produced);
        } while (ok_ && status == Z_OK && (stream_.avail_in > 0 || stream_.avail_out == 0 || flush == Z_FINISH));
        ok_ = ok_ && (flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK || status == Z_BUF_ERROR);
        return ok_ && !(writer_ && writer_->failed());
    }

    PdfWriter* writer_;
    z_stream stream_{};
    QByteArray memory_;
    bool ok_ = false;
};

// The rows the library computes, in order, split into colour and alpha and deflated.
struct PixelRows {
    Deflater* colour;
    Deflater* alpha;  // null for opaque pixels
    std::vector<unsigned char> row;
};

int deflateRows(VipsRegion* region, VipsRect* area, void* closure)
{
    auto* rows = static_cast<PixelRows*>(closure);
    const size_t width = size_t(area->width);
    for (int y = area->top; y < VIPS_RECT_BOTTOM(area); ++y) {
        const auto* pixels = reinterpret_cast<const unsigned char*>(VIPS_REGION_ADDR(region, area->left, y));
        if (!rows->alpha) {
            if (!rows->colour->add(pixels, width * 3))
                return -1;
            continue;
        }
        rows->row.resize(width * 4);
        unsigned char* colour = rows->row.data();
        unsigned char* alpha = colour + width * 3;
        for (size_t x = 0; x < width; ++x) {
            colour[x * 3] = pixels[x * 4];
            colour[x * 3 + 1] = pixels[x * 4 + 1];
            colour[x * 3 + 2] = pixels[x * 4 + 2];
            alpha[x] = pixels[x * 4 + 3];
        }
        if (!rows->colour->add(colour, width * 3) || !rows->alpha->add(alpha, width))
            return -1;
    }
    return 0;
}

// The text of an ICC profile's description tag: plain text in version 2 profiles, UTF-16 in
// version 4 ones. Empty when the profile has none.
QString profileDescription(const QByteArray& profile)
{
    const auto u32 = [&profile](qsizetype at) {
        return at >= 0 && at + 4 <= profile.size() ? qFromBigEndian<quint32>(profile.constData() + at) : 0u;
    };
    const quint32 tags = u32(128);
    for (quint32 i = 0; i < tags && 132 + qsizetype(i) * 12 + 12 <= profile.size(); ++i) {
        const qsizetype entry = 132 + qsizetype(i) * 12;
        if (profile.mid(entry, 4) != "desc")
            continue;
        const qsizetype at = u32(entry + 4);
        const QByteArray type = profile.mid(at, 4);
        if (type == "desc")
            return QString::fromLatin1(profile.mid(at + 12, qsizetype(u32(at + 8)))).trimmed();
        if (type == "mluc" && u32(at + 8) > 0) {
            // The first record's length is at 20, its offset from the tag's start at 24.
            const QByteArray text = profile.mid(at + qsizetype(u32(at + 24)), qsizetype(u32(at + 20)));
            QString description;
            for (qsizetype c = 0; c + 1 < text.size(); c += 2)
                description += QChar(char16_t(quint8(text[c]) << 8 | quint8(text[c + 1])));
            return description.trimmed();
        }
    }
    return {};
}

// Bytes carried unchanged are shown as device RGB, which is right only for sRGB pixels.
bool colourShowsRightAsStored(const vips::VImage& header)
{
    if (header.get_typeof(VIPS_META_ICC_NAME) == 0)
        return true;
    size_t length = 0;
    const void* data = header.get_blob(VIPS_META_ICC_NAME, &length);
    return profileDescription(QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(length)))
        .contains(QLatin1String("sRGB"));
}

// A file cut short has lost its end marker; its bytes would make a broken page, so it goes
// through decoding instead, which fails with the reason logged.
bool endsWithEndOfImage(const QByteArray& jpeg)
{
    qsizetype end = jpeg.size();
    while (end > 0 && (jpeg[end - 1] == '\0' || std::isspace(static_cast<unsigned char>(jpeg[end - 1]))))
        --end;
    return end >= 2 && jpeg[end - 2] == char(0xFF) && jpeg[end - 1] == char(0xD9);
}

// What a file's header tells of a page that carries its bytes; nothing when the library reads
// the bytes with another loader, or they would not show as the decoded pixels do.
struct CarriedPage {
    int width = 0;
    int height = 0;
    int colours = 0;
    double dpi = 72;
};

std::optional<CarriedPage> carriedPageOf(const QByteArray& file, const char* loader, const char* operation)
{
    return guardImaging(operation, std::optional<CarriedPage>(), [&]() -> std::optional<CarriedPage> {
        // A header read: the pixels are never decoded.
        const vips::VImage header = vips::VImage::new_from_buffer(file.constData(), size_t(file.size()), "",
                                                                  vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const bool turned = header.get_typeof(VIPS_META_ORIENTATION) != 0 && header.get_int(VIPS_META_ORIENTATION) > 1;
        if (std::string(header.get_string(VIPS_META_LOADER)) != loader || turned || (header.bands() != 1 && header.bands() != 3)
            || header.format() != VIPS_FORMAT_UCHAR || !colourShowsRightAsStored(header)
            || !isWithinPixelLimit(header.width(), header.height()) || header.width() > kLargestSide
            || header.height() > kLargestSide)
            return std::nullopt;
        return CarriedPage{header.width(), header.height(), header.bands(), resolutionOf(header)};
    });
}

// The pieces of a PNG file's compressed pixels (its IDAT chunks' data), in order. Nothing unless
// the file is whole up to its end chunk, every piece's checksum holds, and its pixels are 8-bit
// grey or RGB, not interlaced and without a transparent colour: exactly what a PDF image with a
// PNG predictor reads.
std::optional<QList<QByteArrayView>> pngImageData(const QByteArray& png)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (!png.startsWith(QByteArrayView(signature, 8)))
        return std::nullopt;
    QList<QByteArrayView> pieces;
    qsizetype at = 8;
    bool header = false;
    while (at + 12 <= png.size()) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (length > png.size() - at - 12)
            return std::nullopt;
        const char* data = png.constData() + at + 8;
        if (type == "IHDR") {
            // Bit depth 8; colour type 0 (grey) or 2 (RGB); interlace method 0.
            header = length == 13 && data[8] == 8 && (data[9] == 0 || data[9] == 2) && data[12] == 0;
            if (!header)
                return std::nullopt;
        } else if (type == "tRNS") {
            return std::nullopt;
        } else if (type == "IDAT") {
            const quint32 stored = qFromBigEndian<quint32>(data + length);
            if (crc32(0, reinterpret_cast<const Bytef*>(data - 4), uInt(length + 4)) != stored)
                return std::nullopt;
            pieces.append(QByteArrayView(data, length));
        } else if (type == "IEND") {
            return header && !pieces.isEmpty() ? std::optional(pieces) : std::nullopt;
        }
        at += length + 12;
    }
    return std::nullopt;
}

} // namespace

PdfDocument::PdfDocument(const QString& destination) : spool_(destination) {}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::startPage()
{
    if (finished_)
        return false;
    if (!writer_) {
        if (!spool_.open(QIODevice::WriteOnly))
            return false;
        writer_ = std::make_unique<PdfWriter>(spool_);
        pageTree_ = writer_->reserveObject();
    }
    return !writer_->failed();
}

// Draws the image object numbered `picture` over a page of the given size in points.
bool PdfDocument::endPage(int picture, Size points)
{
    const QByteArray drawing = "q " + pdfNumber(points.width) + " 0 0 " + pdfNumber(points.height) + " 0 0 cm /Picture Do Q";
    const int contents = writer_->reserveObject();
    writer_->beginStream(contents, "", drawing.size());
    writer_->writeStreamData(drawing.constData(), drawing.size());
    writer_->endStream();
    const int page = writer_->reserveObject();
    writer_->writeObject(page, "<</Type /Page /Parent " + QByteArray::number(pageTree_) + " 0 R /MediaBox [0 0 "
                                   + pdfNumber(points.width) + " " + pdfNumber(points.height)
                                   + "] /Resources <</XObject <</Picture " + QByteArray::number(picture)
                                   + " 0 R>>>> /Contents " + QByteArray::number(contents) + " 0 R>>");
    if (writer_->failed())
        return false;
    pages_.append(page);
    return true;
}

bool PdfDocument::appendPage(const Image& image)
{
    const std::shared_ptr<Bitmap> bitmap = image.firstBitmap();
    if (!bitmap || bitmap->pixelsWide() < 1 || bitmap->pixelsHigh() < 1 || image.size().isEmpty() || !startPage())
        return false;
    return guardImaging("Making a PDF page", false, [&] {
        const int width = bitmap->pixelsWide();
        const int height = bitmap->pixelsHigh();
        if (width > kLargestSide || height > kLargestSide)
            throw vips::VError("a page of " + std::to_string(width) + "x" + std::to_string(height)
                               + " pixels is wider or taller than the PDF writer takes");
        // Straight colour and alpha, as a PDF image and its soft mask hold them.
        vips::VImage pixels = bitmap->pixelsForOnePass();
        if (pixels.format() != VIPS_FORMAT_UCHAR)
            pixels = pixels.cast(VIPS_FORMAT_UCHAR);
        const bool opaque = bitmap->isOpaque() || pixels.bands() == 3;
        if (opaque && pixels.bands() == 4)
            pixels = pixels.extract_band(0, vips::VImage::option()->set("n", 3));

        const int picture = writer_->reserveObject();
        const int mask = opaque ? 0 : writer_->reserveObject();
        const QByteArray masked = opaque ? QByteArray() : " /SMask " + QByteArray::number(mask) + " 0 R";
        writer_->beginStream(picture, imageEntries(width, height, 3) + masked + " /Filter /FlateDecode", 0, false);
        Deflater colour(writer_.get());
        Deflater alpha(nullptr);
        PixelRows rows{&colour, opaque ? nullptr : &alpha, {}};
        const bool deflated = vips_sink_disc(pixels.get_image(), deflateRows, &rows) == 0 && colour.finish()
                              && (opaque || alpha.finish());
        // A page whose pixels fail part way is left out; its unfinished picture stays in the
        // file, closed and unreferenced, so the pages before and after it still read.
        writer_->endStream();
        if (!deflated) {
            if (!opaque)
                writer_->writeObject(mask, "null");
            throw vips::VError();
        }
        if (!opaque) {
            writer_->beginStream(mask, imageEntries(width, height, 1) + " /Filter /FlateDecode", alpha.inMemory().size());
            writer_->writeStreamData(alpha.inMemory().constData(), alpha.inMemory().size());
            writer_->endStream();
        }
        return endPage(picture, image.size());
    });
}

bool PdfDocument::appendJpegPage(const QByteArray& jpegFile)
{
    if (!endsWithEndOfImage(jpegFile))
        return false;
    const std::optional<CarriedPage> page = carriedPageOf(jpegFile, "jpegload_buffer", "Reading a JPEG page");
    if (!page || !startPage())
        return false;
    const int picture = writer_->reserveObject();
    writer_->beginStream(picture, imageEntries(page->width, page->height, page->colours) + " /Filter /DCTDecode",
                         jpegFile.size());
    writer_->writeStreamData(jpegFile.constData(), jpegFile.size());
    writer_->endStream();
    return endPage(picture, {page->width * 72.0 / page->dpi, page->height * 72.0 / page->dpi});
}

bool PdfDocument::appendPngPage(const QByteArray& pngFile)
{
    const std::optional<QList<QByteArrayView>> pieces = pngImageData(pngFile);
    if (!pieces)
        return false;
    const std::optional<CarriedPage> page = carriedPageOf(pngFile, "pngload_buffer", "Reading a PNG page");
    if (!page || !startPage())
        return false;
    qint64 length = 0;
    for (const QByteArrayView piece : *pieces)
        length += piece.size();
    // The PNG's rows, each led by its filter byte, are what a PNG predictor undoes.
    const QByteArray predictor = " /Filter /FlateDecode /DecodeParms <</Predictor 15 /Colors " + QByteArray::number(page->colours)
                                 + " /BitsPerComponent 8 /Columns " + QByteArray::number(page->width) + ">>";
    const int picture = writer_->reserveObject();
    writer_->beginStream(picture, imageEntries(page->width, page->height, page->colours) + predictor, length);
    for (const QByteArrayView piece : *pieces)
        writer_->writeStreamData(piece.data(), piece.size());
    writer_->endStream();
    return endPage(picture, {page->width * 72.0 / page->dpi, page->height * 72.0 / page->dpi});
}

bool PdfDocument::writeToFile()
{
    if (pages_.isEmpty() || finished_)
        return false;
    finished_ = true;
    QByteArray kids;
    for (const int page : pages_)
        kids += QByteArray::number(page) + " 0 R ";
    writer_->writeObject(pageTree_, "<</Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages_.size()) + ">>");
    const int catalog = writer_->reserveObject();
    writer_->writeObject(catalog, "<</Type /Catalog /Pages " + QByteArray::number(pageTree_) + " 0 R>>");
    if (!writer_->finish(catalog)) {
        spool_.cancelWriting();
        return false;
    }
    return spool_.commit();
}
