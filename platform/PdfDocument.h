#pragma once
// A PDF document built page by page, one image per page at the image's point size.

#include "Image.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

typedef struct _cairo_surface cairo_surface_t;

class PdfDocument {
public:
    // The document is spooled into a temporary file beside the destination, which takes the
    // destination's place only when writeToFile() succeeds.
    explicit PdfDocument(const QString& destination);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // A page whose pixels are stored losslessly. False when the image has no pixels or size, or
    // its pixels cannot be read (the reason is logged).
    bool appendPage(const Image& image);
    // A page that carries the JPEG file's bytes unchanged. False when the bytes are not a JPEG
    // that shows right as stored (turned by its orientation tag, in CMYK, or tagged with a colour
    // profile other than sRGB) or claims more than the pixel limit; such a file becomes a page
    // through appendPage instead.
    bool appendJpegPage(const QByteArray& jpegFile);
    int pageCount() const { return pageCount_; }

    // Finishes the document and puts it at the destination. A document without pages is not
    // written. Pages cannot be added afterwards.
    bool writeToFile();

private:
    bool drawPage(cairo_surface_t* picture, Size pixels, Size points);

    // Pages are encoded as they come, so only one page's pixels are held at a time.
    QSaveFile spool_;
    cairo_surface_t* surface_ = nullptr;
    int pageCount_ = 0;
    bool finished_ = false;
};
