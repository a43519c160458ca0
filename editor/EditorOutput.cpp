#include "EditorOutput.h"

#include "BitmapEncoding.h"
#include "ImagingFailure.h"
#include "PdfExport.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace EditorOutput {

namespace {

bool makeFolderOf(const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

WriteResult resultOf(bool written, const QString& path, const QString& title)
{
    return written ? WriteResult{true, path, title} : WriteResult{false, path, {}};
}

// The rewrite reads a file of its own, so the window's closing, which deletes the share file,
// can never pull it away mid-way.
bool rewritePng(const std::shared_ptr<Image>& image, float factor, const QString& destPath)
{
    const QString copy =
        Utils::pathForEditedImgToShare(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"));
    const QByteArray png = encodeImage(image, BitmapFileType::PNG, 1.0f);
    if (copy.isEmpty() || png.isEmpty() || !writeFileAtomically(copy, png))
        return false;
    const bool written = makeFolderOf(destPath) && Utils::changePngCompression_destination_comprFactor(copy, destPath, factor);
    QFile::remove(copy);
    return written;
}

} // namespace

std::optional<unsigned> fileTypeForConvertTag(int tag)
{
    switch (tag) {
    case ConvertToPNG:
        return BitmapFileType::PNG;
    case ConvertToJPEG:
        return BitmapFileType::JPEG;
    case ConvertToBMP:
        return BitmapFileType::BMP;
    case ConvertToTIFF:
        return BitmapFileType::TIFF;
    default:
        return std::nullopt;
    }
}

float compressionFactorForSlider(float sliderValue)
{
    return 1.0f - sliderValue / 100.0f;
}

std::shared_ptr<Image> outputImage(const std::shared_ptr<Image>& edited, const std::shared_ptr<Image>& strokes)
{
    if (!edited || !strokes)
        return edited;
    const std::shared_ptr<Image> combined = Utils::combineBgIm_withIm(edited, strokes);
    return combined ? combined : edited;
}

QByteArray encodeImage(const std::shared_ptr<Image>& img, unsigned fileType, float compressionFactor)
{
    const std::shared_ptr<Bitmap> bitmap = img ? img->firstBitmap() : nullptr;
    if (!bitmap)
        return {};
    return guardImaging("Encoding the image", QByteArray(), [&] {
        auto once = std::make_shared<Bitmap>(bitmap->pixelsForOnePass(), bitmap->size());
        once->setOpaque(bitmap->isOpaque());
        return Utils::convertImg_toType_compressedBy(std::make_shared<Image>(img->size(), std::vector{once}), fileType,
                                                     compressionFactor);
    });
}

QByteArray encodeInSourceFormat(const std::shared_ptr<Image>& img, const QString& sourcePath)
{
    return encodeImage(img, Utils::getImageFileTypeFromPath(sourcePath), 1.0f);
}

QString picturesPathForSave(const QString& sourcePath)
{
    return Utils::tavrikFolderInsidePictures() + "/" + QFileInfo(sourcePath).fileName();
}

QString picturesPathForConversion(const QString& sourcePath, unsigned fileType)
{
    return Utils::tavrikFolderInsidePictures() + "/" + QFileInfo(sourcePath).completeBaseName() + "."
           + Utils::getImageExtensionString(fileType);
}

QString picturesPathForPdf(const QString& imagePath)
{
    return Utils::tavrikFolderInsidePictures() + "/" + QFileInfo(imagePath).completeBaseName() + ".pdf";
}

WriteResult writeImageData(const QByteArray& data, const QString& destPath)
{
    // Missing bytes are a failed encode: writing them would leave an empty file behind.
    const bool written = !data.isEmpty() && makeFolderOf(destPath) && writeFileAtomically(destPath, data);
    return resultOf(written, destPath, ImageSavedTitle);
}

WriteResult saveInSourceFormat(const std::shared_ptr<Image>& output, const QString& sourcePath, const QString& destPath)
{
    return writeImageData(encodeInSourceFormat(output, sourcePath), destPath);
}

WriteResult convertImageFile(const QString& imagePath, unsigned fileType, float compressionFactor,
                             float pngRewriteFactor, const QString& destPath)
{
    const std::shared_ptr<Image> image = Image::fromFile(imagePath);
    if (fileType == BitmapFileType::PNG && QFileInfo(imagePath).suffix() == QLatin1String("png"))
        return resultOf(image && rewritePng(image, pngRewriteFactor, destPath), destPath, ImageSavedTitle);
    return writeImageData(encodeImage(image, fileType, compressionFactor), destPath);
}

WriteResult exportImageAsPdf(const QString& imagePath, const QString& destPath)
{
    const bool written = makeFolderOf(destPath) && PdfExport::doExportAsPDF_toDestPath(imagePath, destPath);
    return resultOf(written, destPath, SavedAsPdfTitle);
}

} // namespace EditorOutput
