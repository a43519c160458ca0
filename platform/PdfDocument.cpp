#include "PdfDocument.h"

#include <QSaveFile>
#include <cairo-pdf.h>
#include <cairo.h>
#include <new>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "cairo's 32-bit pixels are laid out as B, G, R, A here");

namespace {

cairo_status_t appendToSpool(void* closure, const unsigned char* data, unsigned int length)
{
    auto* spool = static_cast<QTemporaryFile*>(closure);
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
    cairo_surface_set_user_data(picture, &pixelBufferKey, pixels, g_free);
    return picture;
}

} // namespace

PdfDocument::PdfDocument() = default;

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
        if (!spool_.open()) {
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
    try {
        return drawPage(cairoPicture(*bitmap), bitmap->pixelSize(), image.size());
    } catch (const vips::VError&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

bool PdfDocument::appendJpegPage(const QByteArray& jpegFile)
{
    Size pixels;
    double dpi = 72;
    try {
        // A header read: the pixels are never decoded.
        const vips::VImage header = vips::VImage::new_from_buffer(jpegFile.constData(), size_t(jpegFile.size()), "",
                                                                  vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const bool turned = header.get_typeof(VIPS_META_ORIENTATION) != 0 && header.get_int(VIPS_META_ORIENTATION) > 1;
        if (std::string(header.get_string(VIPS_META_LOADER)) != "jpegload_buffer" || turned
            || (header.bands() != 1 && header.bands() != 3))
            return false;
        pixels = {double(header.width()), double(header.height())};
        dpi = resolutionOf(header);
    } catch (const vips::VError&) {
        return false;
    }
    // Cairo takes the page's pixels from the attached bytes; this surface is never filled.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(pixels.width), int(pixels.height));
    auto* bytes = new QByteArray(jpegFile);
    cairo_surface_set_mime_data(picture, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(bytes->constData()),
                                (unsigned long)bytes->size(), [](void* b) { delete static_cast<QByteArray*>(b); }, bytes);
    return drawPage(picture, pixels, {pixels.width * 72.0 / dpi, pixels.height * 72.0 / dpi});
}

bool PdfDocument::writeToFile(const QString& path)
{
    if (pageCount_ == 0)
        return false;
    if (!finished_) {
        cairo_surface_finish(surface_);
        finished_ = true;
    }
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || !spool_.flush() || !spool_.seek(0))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 chunk = 1 << 20;
    while (!spool_.atEnd()) {
        const QByteArray block = spool_.read(chunk);
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}
