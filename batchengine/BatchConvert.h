#pragma once
// Batch convert: every image of a list written as PNG, JPEG, BMP or TIFF at one compression, or
// as one PDF per image, into one folder; and the merge of a list into one PDF. No widgets.

#include "BatchOutcome.h"
#include "BatchSource.h"
#include "MadeImage.h"
#include "PdfExport.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace BatchConvert {

// The buttons' tags: 1 PNG, 2 JPEG, 3 BMP, 4 TIFF, 5 PDF.
constexpr int pdfTag = 5;
// The output file type of a tag from 1 to 4.
std::optional<unsigned> fileTypeForTag(int tag);
bool isConvertTag(int tag);

struct Request {
    int tag = 0;
    int sliderValue = 0;  // 0 to 100: the share of compression asked for
};

// What one image of a run of tags 1 to 4 becomes: the source in the tag's type, grey staying grey
// and 16 bits per band staying 16 where the type holds them; no bytes when it cannot be read or
// encoded (the encoder's reason then in the output's `failure`). A PNG converted to PNG keeps its
// pixels and chunks and is only recompressed. From the image's header, read already (nothing
// when it could not be).
MadeImage convertImage(const QString& path, const std::optional<BatchSource::Source>& source, const Request& request);
// What one image becomes as a PDF page: its kind, told by the image's `extension`, and the decoded
// pixels of PdfExport::pageFileOf; where the page keeps the file's own bytes, their head only.
MadeImage pdfPage(const QString& path, const std::optional<BatchSource::Source>& source);
// The page that pdfPage made of the image at the path, as the PDF takes it.
PdfExport::PageFile pageFileOf(const QString& path, const MadeImage& page, const MadeImage::Output& output);

// Tags 1 to 4: the written paths in list order; tag 5: one PDF per image under a free name after
// it. Other tags write nothing. Either way, the images not written.
BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request);

// The merged PDF's free path in the folder, named after the list's first image.
QString mergedPdfPathIn(const QString& folder, const QStringList& paths);
// One PDF of every readable image, pages in file-name order, naming each image that is no page
// and why; not written (no file) without a page.
MergedPdf merge(const QStringList& paths, const QString& pdfPath);

} // namespace BatchConvert
