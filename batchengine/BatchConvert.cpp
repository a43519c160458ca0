#include "BatchConvert.h"

#include "SourceNames.h"
#include "UtilsFileNames.h"
#include "WorkerRun.h"

#include <QFileInfo>
#include <QHash>

namespace BatchConvert {

namespace {

constexpr int kMergeWorkers = 2;

} // namespace

BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request)
{
    if (request.tag == pdfTag) {
        // Free names like every other output: two images of one base name keep a PDF each, and
        // a PDF already in the folder stays.
        return WorkerRun::run(paths, folder, {WorkerJob::Kind::PdfPage, {}, {}, {}},
                              [&folder](const QString& path, const MadeImage& page, const MadeImage::Output& output,
                                        QString* failure) -> OutputPlacing::Staged {
                                  const auto write = [&](const QString& pdf) {
                                      return PdfExport::exportImage(path, pdf, [&](const QStringList&, const auto& add) {
                                                 add(0, pageFileOf(path, page, output));
                                             }).written;
                                  };
                                  return {OutputPlacing::stageWrittenFile(folder, write, failure), page.baseName, "pdf"};
                              });
    }
    if (!fileTypeForTag(request.tag))
        return {};
    return WorkerRun::run(paths, folder, {WorkerJob::Kind::Convert, {}, request, {}});
}

QString mergedPdfPathIn(const QString& folder, const QStringList& paths)
{
    const QString base = paths.isEmpty() ? QString() : QFileInfo(paths.first()).completeBaseName();
    return folder + "/" + Utils::nameForNewFileOrFolder_defaultName_fileExtension(folder, base, "pdf");
}

MergedPdf merge(const QStringList& paths, const QString& pdfPath)
{
    QStringList pages;
    QStringList skipped;  // never opened
    for (const QString& path : paths)
        (SourceNames::isTrueName(path) ? pages : skipped) << path;
    // Why a worker made no page of an image, where it said.
    QHash<QString, QString> reasons;
    const PdfExport::Exported exported = PdfExport::exportImagesInFileNameOrder(
        pages, pdfPath, [&reasons](const QStringList& files, const auto& add) {
            // The pages go into the document one at a time, as they always did; most keep their
            // file's bytes and take a worker a few milliseconds, while every worker started costs
            // tens: two serve a list of photos best. Those bytes are read in by the thread that
            // waited for the page's worker, side by side with the next pages', so that the
            // document only has them to write.
            struct Page {
                QString notMade;  // why the worker made none, where it said
                PdfExport::PageFile file;
            };
            WorkerRun::forEachMade<Page>(
                files, {WorkerJob::Kind::PdfPage, {}, {}, {}}, kMergeWorkers,
                [&files](int i, MadeImage&& page) {
                    return Page{page.notPlanned.value(0),
                                page.outputs.empty() ? PdfExport::PageFile{} : pageFileOf(files[i], page, page.outputs.front())};
                },
                [&](int i, Page&& page) {
                    if (!page.notMade.isEmpty())
                        reasons.insert(files[i], page.notMade);
                    add(i, page.file);
                });
        });
    QList<BatchFailure> failures;
    for (const QString& source : skipped + exported.skipped)
        failures << BatchFailure{source, FailureReason::orForSource(reasons.value(source), source)};
    return {pdfPath, exported.written, int(paths.size()), failures,
            exported.outputError != 0 ? FailureReason::forError(exported.outputError) : QString()};
}

} // namespace BatchConvert
