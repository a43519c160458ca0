// What a batch convert and the PDFs of a list do to one image: the part of a run that its workers do.

#include "BatchConvert.h"

#include "BitmapEncoding.h"
#include "FailureReason.h"
#include "ImagingFailure.h"
#include "UtilsFileTypes.h"
#include "UtilsPngRewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace BatchConvert {

namespace {

// A page's kind as a made image names it.
const QHash<PdfExport::PageFile::Kind, QString>& pageKindNames()
{
    static const QHash<PdfExport::PageFile::Kind, QString> names = {
        {PdfExport::PageFile::Kind::Jpeg, "jpg"}, {PdfExport::PageFile::Kind::Png, "png"}, {PdfExport::PageFile::Kind::Pixels, "pixels"}};
    return names;
}

QByteArray converted(const BatchSource::Source& source, unsigned fileType, int sliderValue, QString* failure)
{
    // Only a file that really is a PNG takes the rewrite; the rewrite refuses anything else,
    // which then goes through the encoder like every other source.
    if (fileType == BitmapFileType::PNG && QFileInfo(source.path).suffix() == QLatin1String("png")) {
        // The slider's share of 100 picks the zlib level, so the whole slider range is used.
        if (const QByteArray png = Utils::pngWithCompression(source.path, sliderValue / 100.0f); !png.isEmpty())
            return png;
    }
    const float factor = 1.0f - float(sliderValue) / 100.0f;
    const std::string operation = "Converting " + source.path.toStdString();
    // Made as resize and crop make theirs, so grey and 16-bit images stay so where the type holds
    // them (they became 8-bit RGB before).
    return guardImaging(operation.c_str(), QByteArray(), [&] {
        const vips::VImage pixels = BatchSource::inSrgb(BatchSource::uprightPixels(source), source.nonSrgbProfile);
        return BatchSource::encodeAs(source, pixels, fileType, factor, failure);
    });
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

MadeImage convertImage(const QString& path, const std::optional<BatchSource::Source>& source, const Request& request)
{
    MadeImage image;
    const std::optional<unsigned> type = fileTypeForTag(request.tag);
    if (!source || !type) {
        image.notPlanned << FailureReason::forSource(path);
        return image;
    }
    image.baseName = QFileInfo(path).completeBaseName();
    image.extension = Utils::getImageExtensionString(*type);
    MadeImage::Output output;
    output.bytes = converted(*source, *type, request.sliderValue, &output.failure);
    image.outputs.push_back(output);
    return image;
}

PdfExport::PageFile pageFileOf(const QString& path, const MadeImage& page, const MadeImage::Output& output)
{
    const PdfExport::PageFile::Kind kind = pageKindNames().key(page.extension, PdfExport::PageFile::Kind::None);
    if (kind != PdfExport::PageFile::Kind::Jpeg && kind != PdfExport::PageFile::Kind::Png)
        return {kind, output.bytes};
    // The worker read the file whole a moment ago, so it is read from memory; the page checks the
    // bytes again as it takes them, and a file whose head changed meanwhile makes none.
    QFile file(path);
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return bytes.startsWith(output.bytes) ? PdfExport::PageFile{kind, std::move(bytes)} : PdfExport::PageFile{};
}

MadeImage pdfPage(const QString& path, const std::optional<BatchSource::Source>& source)
{
    MadeImage page;
    if (!source) {
        page.notPlanned << FailureReason::forSource(path);
        return page;
    }
    const PdfExport::PageFile file = PdfExport::pageFileOf(path);
    page.baseName = QFileInfo(path).completeBaseName();
    page.extension = pageKindNames().value(file.kind);
    // A page that keeps its file's bytes leaves them to the run, which reads them itself: sent
    // over the worker's socket, their copies cost a merge of photos twice its time. The head the
    // worker saw goes instead.
    const bool kept = file.kind == PdfExport::PageFile::Kind::Jpeg || file.kind == PdfExport::PageFile::Kind::Png;
    page.outputs.push_back({kept ? file.bytes.left(64) : file.bytes, {}});
    return page;
}

} // namespace BatchConvert
