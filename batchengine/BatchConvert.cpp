#include "BatchConvert.h"

#include "BatchEngine.h"
#include "OutputPlacing.h"
#include "SourceNames.h"
#include "BitmapEncoding.h"
#include "PdfExport.h"
#include "UtilsFileNames.h"
#include "UtilsFileTypes.h"
#include "UtilsPngRewrite.h"
#include "UtilsRendering.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace BatchConvert {

namespace {

// Each conversion holds one decoded full-size image, so only a few run at once.
constexpr int maxImagesDecodedAtOnce = 4;

// Each source that is no page, with the reason the source itself gives.
QList<BatchFailure> failuresOf(const QStringList& sources)
{
    QList<BatchFailure> failures;
    for (const QString& source : sources)
        failures << BatchFailure{source, FailureReason::forSource(source)};
    return failures;
}

} // namespace

std::optional<unsigned> fileTypeForTag(int tag)
{
    switch (tag) {
    case 1: return BitmapFileType::PNG;
    case 2: return BitmapFileType::JPEG;
    case 3: return BitmapFileType::BMP;
    case 4: return BitmapFileType::TIFF;
    default: return std::nullopt;
    }
}

bool isConvertTag(int tag)
{
    return tag >= 1 && tag <= pdfTag;
}

QString stageConverted(const QString& source, const QString& folder, unsigned fileType, int sliderValue,
                       QString* failure)
{
    // The run names it with its reason.
    if (!SourceNames::isTrueName(source))
        return {};
    // Only a file that really is a PNG takes the rewrite; the rewrite refuses anything else,
    // which then goes through the encoder like every other source.
    if (fileType == BitmapFileType::PNG && QFileInfo(source).suffix() == QLatin1String("png")) {
        // The slider's share of 100 picks the zlib level, so the whole slider range is used.
        if (const QByteArray png = Utils::pngWithCompression(source, sliderValue / 100.0f); !png.isEmpty())
            return OutputPlacing::stageBytes(folder, png, failure);
    }
    const float factor = 1.0f - float(sliderValue) / 100.0f;
    QString reason;
    const QByteArray bytes = Utils::convertImg_toType_compressedBy(Image::fromFile(source), fileType, factor, &reason);
    if (!reason.isEmpty() && failure)
        *failure = FailureReason::forEncoder(fileType, reason);
    return OutputPlacing::stageBytes(folder, bytes, failure);
}

BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request)
{
    BatchOutcome outcome;
    if (request.tag == pdfTag) {
        // Free names like every other output: two images of one base name keep a PDF each, and
        // a PDF already in the folder stays.
        for (const QString& path : paths) {
            QString failure;
            const QString staged =
                !SourceNames::isTrueName(path)
                    ? QString()
                    : OutputPlacing::stageWrittenFile(
                          folder, [&](const QString& pdf) { return PdfExport::doExportAsPDF_toDestPath(path, pdf); }, &failure);
            const QString placed =
                staged.isEmpty() ? QString() : OutputPlacing::place({staged, QFileInfo(path).completeBaseName(), "pdf"}, folder, &failure);
            if (!placed.isEmpty())
                outcome.written << placed;
            else
                outcome.failures << BatchFailure{path, FailureReason::orForSource(failure, path)};
        }
        return outcome;
    }
    const std::optional<unsigned> type = fileTypeForTag(request.tag);
    if (!type)
        return outcome;
    const QString extension = Utils::getImageExtensionString(*type);
    using Item = std::pair<QString, QString>;  // the staged file, or why there is none
    const std::function<Item(int)> work = [&](int i) {
        return BatchEngine::withOwnFailure<Item>(
            [&] {
                QString failure;
                QString staged = stageConverted(paths[i], folder, *type, request.sliderValue, &failure);
                return Item{staged, failure};
            },
            [](const Item& item) { return item.first.isEmpty(); });
    };
    const std::function<void(int, Item&&)> commit = [&](int i, Item&& item) {
        QString failure = item.second;
        const QString path = item.first.isEmpty() ? QString()
                                                  : OutputPlacing::place({item.first, QFileInfo(paths[i]).completeBaseName(), extension},
                                                                      folder, &failure);
        if (!path.isEmpty())
            outcome.written << path;
        else
            outcome.failures << BatchFailure{paths[i], FailureReason::orForSource(failure, paths[i])};
    };
    BatchEngine::forEachInOrder(int(paths.size()), std::min(BatchEngine::workerCount(), maxImagesDecodedAtOnce), work,
                                commit);
    return outcome;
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
    const PdfExport::Exported exported = PdfExport::exportImagesInFileNameOrder(pages, pdfPath);
    return {pdfPath, exported.written, int(paths.size()), failuresOf(skipped + exported.skipped),
            exported.outputError != 0 ? FailureReason::forError(exported.outputError) : QString()};
}

} // namespace BatchConvert
