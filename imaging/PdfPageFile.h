#pragma once
// A PDF page read in full apart from its document (by a batch worker, which a file whose reading
// never ends, or that crashes its decoder, then costs alone): the file's own bytes where the page
// keeps them, else its decoded pixels. Kept apart from the export, so that a worker program
// reading pages links none of the page list's interface code.

#include "PdfDocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace PdfExport {

struct PageFile {
    enum class Kind : quint8 { None, Jpeg, Png, Pixels };
    Kind kind = Kind::None;  // None: the file gives no page
    QByteArray bytes;
};

// The page of the image file, read now.
PageFile pageFileOf(const QString& path);
// A JPEG file keeps its bytes, so the page loses no quality, and a PNG file its compressed
// pixels, so they are not compressed again; which of these a file is, its first bytes tell,
// whatever its name. Nothing for a file whose page is decoded.
std::optional<PageFile> keptPageFile(const QString& path);
// Adds the page at the document's end; false when it makes none.
bool appendPageFile(PdfDocument& document, const PageFile& page);

} // namespace PdfExport
