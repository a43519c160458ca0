#pragma once
// A PDF document built page by page, one image per page at the image's point size.

#include "Image.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

typedef struct _cairo_surface cairo_surface_t;

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // A page whose pixels are stored losslessly. False when the image has no pixels or size.
    bool appendPage(const Image& image);
    // A page that carries the JPEG file's bytes unchanged. False when the bytes are not a JPEG
    // that shows right as stored (turned by its orientation tag, or in CMYK); such a file
    // becomes a page through appendPage instead.
    bool appendJpegPage(const QByteArray& jpegFile);
    int pageCount() const { return pageCount_; }

    // Writes through a temporary file and a rename. A document without pages is not written.
    // Pages cannot be added afterwards.
    bool writeToFile(const QString& path);

private:
    bool drawPage(cairo_surface_t* picture, Size pixels, Size points);

    // Pages are encoded as they come, so only one page's pixels are held at a time.
    QTemporaryFile spool_;
    cairo_surface_t* surface_ = nullptr;
    int pageCount_ = 0;
    bool finished_ = false;
};
