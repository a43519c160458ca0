#include "PdfDocument.h"

#include "ColourProfile.h"
#include "ImagingFailure.h"

#include <QList>
#include <QtEndian>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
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

QByteArray deviceSpace(int colours)
{
    return colours == 1 ? "/DeviceGray" : "/DeviceRGB";
}

QByteArray imageEntries(int width, int height, const QByteArray& colourSpace)
{
    return "/Type /XObject /Subtype /Image /Width " + QByteArray::number(width) + " /Height " + QByteArray::number(height)
           + " /ColorSpace " + colourSpace + " /BitsPerComponent 8";
}

// The matrix that maps a picture's unit square onto an upright page of the given points, turned
// and flipped as the EXIF orientation says the stored pixels are shown. The picture's first row
// is at the top of its square.
QByteArray placement(Size points, int orientation)
{
    const QByteArray w = pdfNumber(points.width);
    const QByteArray h = pdfNumber(points.height);
    switch (orientation) {
    case 2: return "-" + w + " 0 0 " + h + " " + w + " 0";
    case 3: return "-" + w + " 0 0 -" + h + " " + w + " " + h;
    case 4: return w + " 0 0 -" + h + " 0 " + h;
    case 5: return "0 -" + h + " -" + w + " 0 " + w + " " + h;
    case 6: return "0 -" + h + " " + w + " 0 0 " + h;
    case 7: return "0 " + h + " " + w + " 0 0 0";
    case 8: return "0 " + h + " -" + w + " 0 " + w + " 0";
    default: return w + " 0 0 " + h + " 0 0";
    }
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

// The file's colour profile when it is not sRGB and fits its pixels' colours; empty for sRGB or
// none, whose pixels show right as device colours. Nothing when a profile is there but cannot
// describe these pixels.
std::optional<QByteArray> carriedProfileOf(const vips::VImage& header)
{
    if (!carriesNonSrgbProfile(header))
        return QByteArray();
    size_t length = 0;
    const void* data = header.get_blob(VIPS_META_ICC_NAME, &length);
    const QByteArray profile(static_cast<const char*>(data), qsizetype(length));
    const QByteArray space = profile.mid(16, 4);
    if (space == (header.bands() == 1 ? "GRAY" : "RGB "))
        return profile;
    return std::nullopt;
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
    int width = 0;  // as stored
    int height = 0;
    int colours = 0;
    double dpi = 72;
    int orientation = 1;  // EXIF: how the stored pixels are turned to show upright
    QByteArray profile;   // a colour profile other than sRGB; empty for sRGB or none

    bool showsAsStored() const { return orientation == 1 && profile.isEmpty(); }
    // The upright page, in points.
    Size points() const
    {
        const bool sideways = orientation >= 5 && orientation <= 8;
        return Size{(sideways ? height : width) * 72.0 / dpi, (sideways ? width : height) * 72.0 / dpi};
    }
};

std::optional<CarriedPage> carriedPageOf(const QByteArray& file, const char* loader, const char* operation)
{
    return guardImaging(operation, std::optional<CarriedPage>(), [&]() -> std::optional<CarriedPage> {
        // A header read: the pixels are never decoded.
        const vips::VImage header = vips::VImage::new_from_buffer(file.constData(), size_t(file.size()), "",
                                                                  vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const int orientation = header.get_typeof(VIPS_META_ORIENTATION) != 0 ? header.get_int(VIPS_META_ORIENTATION) : 1;
        if (std::string(header.get_string(VIPS_META_LOADER)) != loader || orientation < 1 || orientation > 8
            || (header.bands() != 1 && header.bands() != 3) || header.format() != VIPS_FORMAT_UCHAR
            || !isWithinPixelLimit(header.width(), header.height()) || header.width() > kLargestSide
            || header.height() > kLargestSide)
            return std::nullopt;
        const std::optional<QByteArray> profile = carriedProfileOf(header);
        if (!profile)
            return std::nullopt;
        return CarriedPage{header.width(), header.height(), header.bands(), resolutionOf(header), orientation, *profile};
    });
}

// The profile written as an object of its own, and the colour space that names it; empty when
// it could not be compressed.
QByteArray writeProfile(PdfWriter& writer, const CarriedPage& page)
{
    Deflater deflated(nullptr);
    if (!deflated.add(reinterpret_cast<const unsigned char*>(page.profile.constData()), size_t(page.profile.size()))
        || !deflated.finish())
        return {};
    const int profile = writer.reserveObject();
    writer.beginStream(profile, "/N " + QByteArray::number(page.colours) + " /Alternate " + deviceSpace(page.colours)
                                    + " /Filter /FlateDecode", deflated.inMemory().size());
    writer.writeStreamData(deflated.inMemory().constData(), deflated.inMemory().size());
    writer.endStream();
    return "[/ICCBased " + QByteArray::number(profile) + " 0 R]";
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

std::optional<CarriedPage> carriedJpegPage(const QByteArray& jpeg)
{
    if (!endsWithEndOfImage(jpeg))
        return std::nullopt;
    return carriedPageOf(jpeg, "jpegload_buffer", "Reading a JPEG page");
}

// The PNG's compressed pixels and what its header tells, where a page can carry them.
std::optional<std::pair<QList<QByteArrayView>, CarriedPage>> carriedPngPage(const QByteArray& png)
{
    const std::optional<QList<QByteArrayView>> pieces = pngImageData(png);
    if (!pieces)
        return std::nullopt;
    const std::optional<CarriedPage> page = carriedPageOf(png, "pngload_buffer", "Reading a PNG page");
    if (!page || !page->showsAsStored())
        return std::nullopt;
    return std::pair(*pieces, *page);
}

} // namespace

bool PdfDocument::carriesJpeg(const QByteArray& jpegFile)
{
    return carriedJpegPage(jpegFile).has_value();
}

bool PdfDocument::carriesPng(const QByteArray& pngFile)
{
    return carriedPngPage(pngFile).has_value();
}

PdfDocument::PdfDocument(const QString& destination) : spool_(destination) {}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::startPage()
{
    if (finished_)
        return false;
    if (!writer_) {
        // Unbuffered, so a write the disk refuses fails at once, with its own error number.
        if (!spool_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            outputError_ = errno != 0 ? errno : EIO;
            return false;
        }
        writer_ = std::make_unique<PdfWriter>(spool_);
        pageTree_ = writer_->reserveObject();
    }
    return !writer_->failed();
}

// Draws the image object numbered `picture` over a page of the given size in points, shown in the
// EXIF orientation.
bool PdfDocument::endPage(int picture, Size points, int orientation)
{
    const QByteArray drawing = "q " + placement(points, orientation) + " cm /Picture Do Q";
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
        writer_->beginStream(picture, imageEntries(width, height, deviceSpace(3)) + masked + " /Filter /FlateDecode", 0, false);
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
            writer_->beginStream(mask, imageEntries(width, height, deviceSpace(1)) + " /Filter /FlateDecode", alpha.inMemory().size());
            writer_->writeStreamData(alpha.inMemory().constData(), alpha.inMemory().size());
            writer_->endStream();
        }
        return endPage(picture, image.size(), 1);
    });
}

bool PdfDocument::appendJpegPage(const QByteArray& jpegFile)
{
    const std::optional<CarriedPage> page = carriedJpegPage(jpegFile);
    if (!page || !startPage())
        return false;
    const QByteArray colourSpace = page->profile.isEmpty() ? deviceSpace(page->colours) : writeProfile(*writer_, *page);
    if (colourSpace.isEmpty())
        return false;
    const int picture = writer_->reserveObject();
    writer_->beginStream(picture, imageEntries(page->width, page->height, colourSpace) + " /Filter /DCTDecode",
                         jpegFile.size());
    writer_->writeStreamData(jpegFile.constData(), jpegFile.size());
    writer_->endStream();
    return endPage(picture, page->points(), page->orientation);
}

bool PdfDocument::appendPngPage(const QByteArray& pngFile)
{
    const auto carried = carriedPngPage(pngFile);
    if (!carried || !startPage())
        return false;
    const QList<QByteArrayView>& pieces = carried->first;
    const CarriedPage* page = &carried->second;
    qint64 length = 0;
    for (const QByteArrayView piece : pieces)
        length += piece.size();
    // The PNG's rows, each led by its filter byte, are what a PNG predictor undoes.
    const QByteArray predictor = " /Filter /FlateDecode /DecodeParms <</Predictor 15 /Colors " + QByteArray::number(page->colours)
                                 + " /BitsPerComponent 8 /Columns " + QByteArray::number(page->width) + ">>";
    const int picture = writer_->reserveObject();
    writer_->beginStream(picture, imageEntries(page->width, page->height, deviceSpace(page->colours)) + predictor, length);
    for (const QByteArrayView piece : pieces)
        writer_->writeStreamData(piece.data(), piece.size());
    writer_->endStream();
    return endPage(picture, page->points(), page->orientation);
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
    errno = 0;
    if (spool_.commit())
        return true;
    outputError_ = errno != 0 ? errno : EIO;
    return false;
}

int PdfDocument::outputError() const
{
    return outputError_ != 0 ? outputError_ : writer_ ? writer_->error() : 0;
}
