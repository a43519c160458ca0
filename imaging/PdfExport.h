#pragma once
// The one way every window builds a PDF: empty the shared page list, add each acceptable image
// file, make one page per image and write the document. One export runs at a time in the process.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace PdfExport {

// A PDF of the single image.
bool doExportAsPDF_toDestPath(const QString& imagePath, const QString& destPath);
// A PDF of the images in file-manager order of their paths.
bool doExportAsPDFarr_toDestPath(const QStringList& imagePaths, const QString& destPath);

void loadPageItemImagesWithPaths(const QStringList& paths);
void loadPageItemImagesWithUrls(const QList<QUrl>& urls);
// Adds the path to the page list when it names a file (not a folder) with a page extension.
void loadPageImageWith(const QString& path);

} // namespace PdfExport
