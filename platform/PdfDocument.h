#pragma once
// A PDF document built page by page, one image per page at the image's point size.

#include "Image.h"
#include "PdfWriter.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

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
    // A page that carries the JPEG file's bytes unchanged: drawn turned as its orientation tag
    // says, its colours in its own profile where that is not sRGB. False when the bytes are not a
    // whole JPEG of grey or RGB pixels, carry a profile that does not describe its pixels, or claim
    // more than the pixel limit; such a file becomes a page through appendPage instead.
    bool appendJpegPage(const QByteArray& jpegFile);
    // A page that carries the PNG file's compressed pixels unchanged. False, for appendPage to
    // take, unless the file is whole, 8-bit grey or RGB, not interlaced, without transparency,
    // untagged or tagged sRGB, and within the pixel limit.
    bool appendPngPage(const QByteArray& pngFile);
    // Whether appendJpegPage and appendPngPage would take the file's bytes as they are: a read of
    // its header, no pixel decoded.
    static bool carriesJpeg(const QByteArray& jpegFile);
    static bool carriesPng(const QByteArray& pngFile);
    int pageCount() const { return int(pages_.size()); }
    // The error number with which the document's own file could not be made, written or put at
    // its destination (ENOSPC, EROFS...); 0 while none. Once set, no page can be added.
    int outputError() const;

    // Finishes the document and puts it at the destination. A document without pages is not
    // written. Pages cannot be added afterwards.
    bool writeToFile();

private:
    bool startPage();
    bool endPage(int picture, Size points, int orientation);

    // Pages are written as they come, so only one page's pixels are held at a time.
    QSaveFile spool_;
    std::unique_ptr<PdfWriter> writer_;
    int pageTree_ = 0;
    QList<int> pages_;
    bool finished_ = false;
    int outputError_ = 0;  // of the spool's open or commit; the writer keeps its own
};
