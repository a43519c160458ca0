#include "PdfDocument.h"

#include "ImagingFailure.h"

#include <QtEndian>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cctype>
#include <string>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cairo's 32-bit pixels are laid out as B, G, R, A here");

namespace {

cairo_status_t appendToSpool(void* closure, const unsigned char* data, unsigned int length)
{
    auto* spool = static_cast<QSaveFile*>(closure);
    return spool->write(reinterpret_cast<const char*>(data), length) == qint64(length) ? CAIRO_STATUS_SUCCESS
                                                                                         : CAIRO_STATUS_WRITE_ERROR;
}

const cairo_user_data_key_t pixelBufferKey{};

// The bitmap's pixels in cairo's layout: premultiplied B, G, R, A; opaque pixels need no alpha.
// A page is drawn once, so a loaded file's pixels go straight into cairo's buffer.
cairo_surface_t* cairoPicture(const Bitmap& bitmap)
{
    vips::VImage rgba = bitmap.premultipliedPixelsForOnePass();
    if (rgba.bands() == 3)
        rgba = rgba.bandjoin_const({255});
    if (rgba.format() != VIPS_FORMAT_UCHAR)
        rgba = rgba.rint().cast(VIPS_FORMAT_UCHAR);
    const vips::VImage bgra = vips::VImage::bandjoin({rgba[2], rgba[1], rgba[0], rgba[3]});
    size_t size = 0;
    void* pixels = bgra.write_to_memory(&size);
    const int width = bgra.width();
    const cairo_format_t format = bitmap.isOpaque() ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* picture = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), format, width,
                                                                   bgra.height(), width * 4);
    // A side over cairo's limit gives an error surface, which keeps no user data.
    if (cairo_surface_set_user_data(picture, &pixelBufferKey, pixels, g_free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        g_free(pixels);
        throw vips::VError("a page of " + std::to_string(width) + "x" + std::to_string(bgra.height())
                           + " pixels is wider or taller than the PDF writer takes");
    }
    return picture;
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

} // namespace

PdfDocument::PdfDocument(const QString& destination) : spool_(destination) {}

PdfDocument::~PdfDocument()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

bool PdfDocument::drawPage(cairo_surface_t* picture, Size pixels, Size points)
{
    if (finished_ || points.isEmpty()) {
        cairo_surface_destroy(picture);
        return false;
    }
    if (!surface_) {
        if (!spool_.open(QIODevice::WriteOnly)) {
            cairo_surface_destroy(picture);
            return false;
        }
        surface_ = cairo_pdf_surface_create_for_stream(appendToSpool, &spool_, points.width, points.height);
    } else {
        cairo_pdf_surface_set_size(surface_, points.width, points.height);
    }
    cairo_t* cr = cairo_create(surface_);
    cairo_scale(cr, points.width / pixels.width, points.height / pixels.height);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    if (drawn)
        ++pageCount_;
    return drawn;
}

bool PdfDocument::appendPage(const Image& image)
{
    const std::shared_ptr<Bitmap> bitmap = image.firstBitmap();
    if (!bitmap || bitmap->pixelsWide() < 1 || bitmap->pixelsHigh() < 1)
        return false;
    cairo_surface_t* picture = guardImaging("Making a PDF page", (cairo_surface_t*)nullptr,
                                            [&] { return cairoPicture(*bitmap); });
    return picture && drawPage(picture, bitmap->pixelSize(), image.size());
}

bool PdfDocument::appendJpegPage(const QByteArray& jpegFile)
{
    if (!endsWithEndOfImage(jpegFile))
        return false;
    Size pixels;
    double dpi = 72;
    const bool carried = guardImaging("Reading a JPEG page", false, [&] {
        // A header read: the pixels are never decoded.
        const vips::VImage header = vips::VImage::new_from_buffer(jpegFile.constData(), size_t(jpegFile.size()), "",
                                                                  vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const bool turned = header.get_typeof(VIPS_META_ORIENTATION) != 0 && header.get_int(VIPS_META_ORIENTATION) > 1;
        if (std::string(header.get_string(VIPS_META_LOADER)) != "jpegload_buffer" || turned
            || (header.bands() != 1 && header.bands() != 3) || !colourShowsRightAsStored(header)
            || !isWithinPixelLimit(header.width(), header.height()))
            return false;
        pixels = {double(header.width()), double(header.height())};
        dpi = resolutionOf(header);
        return true;
    });
    if (!carried)
        return false;
    // Cairo takes the page's pixels, and their size, from the attached bytes; the surface stands
    // for them as a single pixel stretched over the page. A surface of the photo's size would be
    // copied whole by cairo though never filled, costing about what decoding would.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    auto* bytes = new QByteArray(jpegFile);
    cairo_surface_set_mime_data(picture, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(bytes->constData()),
                                (unsigned long)bytes->size(), [](void* b) { delete static_cast<QByteArray*>(b); }, bytes);
    return drawPage(picture, {1, 1}, {pixels.width * 72.0 / dpi, pixels.height * 72.0 / dpi});
}

bool PdfDocument::writeToFile()
{
    if (pageCount_ == 0 || finished_)
        return false;
    cairo_surface_finish(surface_);
    finished_ = true;
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        spool_.cancelWriting();
        return false;
    }
    return spool_.commit();
}
