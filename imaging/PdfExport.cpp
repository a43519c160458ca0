#include "PdfExport.h"

#include "BitmapEncoding.h"
#include "LRHMPagesManager.h"
#include "Log.h"
#include "PdfDocument.h"
#include "UtilsImageLists.h"
#include "UtilsOwnFormat.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace PdfExport {

namespace {

// A JPEG file nobody transformed keeps its bytes, so the page loses no quality, and a PNG file
// its compressed pixels, so they are not compressed again; the rest is decoded and stored
// losslessly. Which of these a file is, its first bytes tell, whatever its name.
bool appendPage(PdfDocument& document, const LRHMPageItem& item)
{
    const QString path = item.filePath();
    if (item.transform() == AffineTransform::identity()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const unsigned type = Utils::ownFileTypeOfHead(path, file.peek(64));
            if (type == BitmapFileType::JPEG && document.appendJpegPage(file.readAll()))
                return true;
            if (type == BitmapFileType::PNG && document.appendPngPage(file.readAll()))
                return true;
        }
    }
    const std::shared_ptr<Image> image = item.pageImage();
    return image && document.appendPage(*image);
}

Exported exportPages(const QStringList& paths, const QString& destPath)
{
    Exported exported;
    PdfDocument document(destPath);
    LRHMPagesManager& pages = LRHMPagesManager::shareImagesManager();
    const auto exclusive = pages.exclusiveUse();
    pages.cleanUpCache();
    for (const QString& path : paths)
        if (!loadPageImageWith(path))
            exported.skipped << path;
    // Once the document's own file fails, no page can go in, and no image is to blame for that.
    for (qsizetype i = 0; i < pages.pageImageCount() && document.outputError() == 0; ++i)
        if (const std::shared_ptr<LRHMPageItem> item = pages.pageItemAt(i);
            item && !appendPage(document, *item) && document.outputError() == 0)
            exported.skipped << item->filePath();
    // In the list's order, as the user reads them.
    std::stable_sort(exported.skipped.begin(), exported.skipped.end(),
                     [&paths](const QString& a, const QString& b) { return paths.indexOf(a) < paths.indexOf(b); });
    exported.pages = document.pageCount();
    // A document without a page is a failure too: nothing is written.
    exported.written = document.writeToFile();
    exported.outputError = document.outputError();
    if (!exported.written)
        logLine("Failed to save image as PDF to path> %s", qPrintable(destPath));
    return exported;
}

} // namespace

Exported exportImagesInFileNameOrder(const QStringList& imagePaths, const QString& destPath)
{
    return exportPages(Utils::sortArrayInAlphabeticalOrderByFileName(imagePaths), destPath);
}

Exported exportImage(const QString& imagePath, const QString& destPath)
{
    return exportPages({imagePath}, destPath);
}

bool doExportAsPDF_toDestPath(const QString& imagePath, const QString& destPath)
{
    return exportImage(imagePath, destPath).written;
}

bool doExportAsPDFarr_toDestPath(const QStringList& imagePaths, const QString& destPath)
{
    return exportImagesInFileNameOrder(imagePaths, destPath).written;
}

void loadPageItemImagesWithUrls(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        loadPageImageWith(url.path());
}

bool loadPageImageWith(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    LRHMPagesManager::shareImagesManager().addPageItemWith(path);
    return true;
}

} // namespace PdfExport
