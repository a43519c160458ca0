#include "PdfExport.h"

#include "LRHMPagesManager.h"
#include "Log.h"
#include "PdfDocument.h"
#include "UtilsImageLists.h"

#include <QFile>
#include <QFileInfo>

namespace PdfExport {

namespace {

// A JPEG file nobody transformed keeps its bytes, so the page loses no quality, and a PNG file
// its compressed pixels, so they are not compressed again; the rest is decoded and stored
// losslessly.
void appendPage(PdfDocument& document, const LRHMPageItem& item)
{
    const QString path = item.filePath();
    const QString extension = QFileInfo(path).suffix().toLower();
    const bool jpeg = extension == "jpg" || extension == "jpeg";
    if (item.transform() == AffineTransform::identity() && (jpeg || extension == "png")) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (jpeg ? document.appendJpegPage(bytes) : document.appendPngPage(bytes))
                return;
        }
    }
    if (const std::shared_ptr<Image> image = item.pageImage())
        document.appendPage(*image);
}

bool exportPages(const QStringList& paths, const QString& destPath)
{
    PdfDocument document(destPath);
    LRHMPagesManager& pages = LRHMPagesManager::shareImagesManager();
    const auto exclusive = pages.exclusiveUse();
    pages.cleanUpCache();
    loadPageItemImagesWithPaths(paths);
    for (qsizetype i = 0; i < pages.pageImageCount(); ++i)
        if (const std::shared_ptr<LRHMPageItem> item = pages.pageItemAt(i))
            appendPage(document, *item);
    // A document without a page is a failure too: nothing is written.
    const bool written = document.writeToFile();
    if (!written)
        logLine("Failed to save image as PDF to path> %s", qPrintable(destPath));
    return written;
}

} // namespace

bool doExportAsPDF_toDestPath(const QString& imagePath, const QString& destPath)
{
    return exportPages({imagePath}, destPath);
}

bool doExportAsPDFarr_toDestPath(const QStringList& imagePaths, const QString& destPath)
{
    return exportPages(Utils::sortArrayInAlphabeticalOrderByFileName(imagePaths), destPath);
}

void loadPageItemImagesWithPaths(const QStringList& paths)
{
    for (const QString& path : paths)
        loadPageImageWith(path);
}

void loadPageItemImagesWithUrls(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        loadPageImageWith(url.path());
}

void loadPageImageWith(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() && !file.isDir() && LRHMPagesManager::supportImageTypes().contains(file.suffix().toLower()))
        LRHMPagesManager::shareImagesManager().addPageItemWith(path);
}

} // namespace PdfExport
