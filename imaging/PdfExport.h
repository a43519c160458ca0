#pragma once
// The one way every window builds a PDF: empty the shared page list, add each image file, make
// one page per image that can be read and write the document. One export runs at a time in the
// process.

#include "PdfPageFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace PdfExport {

struct Exported {
    bool written = false;  // the document is at its destination
    int pages = 0;
    // The sources that became no page, in the list's order: missing, not a regular file (a pipe
    // or a folder, never opened) or not an image that can be read.
    QStringList skipped;
    // The error number with which the document's own file could not be written (ENOSPC,
    // EROFS...), 0 when it was or had no page to write. The images are not to blame for it: those
    // not yet added when it failed are not tried, nor named in `skipped`.
    int outputError = 0;
};

// A PDF of the images in file-manager order of their paths, and the images that gave no page.
Exported exportImagesInFileNameOrder(const QStringList& imagePaths, const QString& destPath);
// A PDF of the single image.
Exported exportImage(const QString& imagePath, const QString& destPath);

// Reads the pages of the files, handing each to `add` with its index, in their order.
using PageReader =
    std::function<void(const QStringList& paths, const std::function<void(qsizetype index, const PageFile& page)>& add)>;
// The same PDFs with the pages the reader gives for the files, every one of which goes into the
// page list: whether it is a regular file, and an image, its page says.
Exported exportImagesInFileNameOrder(const QStringList& imagePaths, const QString& destPath, const PageReader& read);
Exported exportImage(const QString& imagePath, const QString& destPath, const PageReader& read);

bool doExportAsPDF_toDestPath(const QString& imagePath, const QString& destPath);
bool doExportAsPDFarr_toDestPath(const QStringList& imagePaths, const QString& destPath);

void loadPageItemImagesWithUrls(const QList<QUrl>& urls);
// Adds the path to the page list when it names a regular file, whatever its name: whether it is
// an image its page decides, by content. False for anything else, which is never opened.
bool loadPageImageWith(const QString& path);

} // namespace PdfExport
