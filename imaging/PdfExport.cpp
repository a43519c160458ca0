#include "PdfExport.h"

#include "LRHMPagesManager.h"
#include "Log.h"
#include "PdfDocument.h"
#include "UtilsImageLists.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace PdfExport {

namespace {

// A file nobody transformed keeps its bytes where it can; the rest is decoded here.
bool appendPage(PdfDocument& document, const LRHMPageItem& item)
{
    if (item.transform() == AffineTransform::identity())
        if (const std::optional<PageFile> kept = keptPageFile(item.filePath()))
            return appendPageFile(document, *kept);
    const std::shared_ptr<Image> image = item.pageImage();
    return image && document.appendPage(*image);
}

Exported exportPages(const QStringList& paths, const QString& destPath, const PageReader& read)
{
    Exported exported;
    PdfDocument document(destPath);
    LRHMPagesManager& pages = LRHMPagesManager::shareImagesManager();
    const auto exclusive = pages.exclusiveUse();
    pages.cleanUpCache();
    for (const QString& path : paths) {
        // A reader reads each file away from this process, where even a look at a file on a
        // network folder whose server went away is bounded: whether it is a regular file is its
        // page's to say.
        if (read)
            pages.addPageItemWith(path);
        else if (!loadPageImageWith(path))
            exported.skipped << path;
    }
    // Once the document's own file fails, no page can go in, and no image is to blame for that.
    const auto append = [&](const QString& file, const auto& appendTo) {
        if (document.outputError() == 0 && !appendTo(document) && document.outputError() == 0)
            exported.skipped << file;
    };
    if (read) {
        QStringList files;
        for (qsizetype i = 0; i < pages.pageImageCount(); ++i)
            if (const std::shared_ptr<LRHMPageItem> item = pages.pageItemAt(i))
                files << item->filePath();
        read(files, [&](qsizetype i, const PageFile& page) {
            append(files[i], [&](PdfDocument& d) { return appendPageFile(d, page); });
        });
    } else {
        for (qsizetype i = 0; i < pages.pageImageCount(); ++i)
            if (const std::shared_ptr<LRHMPageItem> item = pages.pageItemAt(i))
                append(item->filePath(), [&](PdfDocument& d) { return appendPage(d, *item); });
    }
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
    return exportPages(Utils::sortArrayInAlphabeticalOrderByFileName(imagePaths), destPath, nullptr);
}

Exported exportImage(const QString& imagePath, const QString& destPath)
{
    return exportPages({imagePath}, destPath, nullptr);
}

Exported exportImagesInFileNameOrder(const QStringList& imagePaths, const QString& destPath, const PageReader& read)
{
    return exportPages(Utils::sortArrayInAlphabeticalOrderByFileName(imagePaths), destPath, read);
}

Exported exportImage(const QString& imagePath, const QString& destPath, const PageReader& read)
{
    return exportPages({imagePath}, destPath, read);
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
