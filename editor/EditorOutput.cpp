#include "EditorOutput.h"

#include "OutputPlacing.h"
#include "FailureReason.h"
#include "BitmapEncoding.h"
#include "GeneratedPixels.h"
#include "ImagingFailure.h"
#include "Log.h"
#include "PdfExport.h"
#include "StrokeReplay.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <functional>

namespace EditorOutput {

namespace {

WriteResult failed(const QString& path, const QString& reason)
{
    return {false, path, {}, reason};
}

QString notEncoded(unsigned fileType)
{
    return QStringLiteral("The image could not be encoded as %1.").arg(Utils::nameOfType(fileType));
}

QString workFolderRefused()
{
    return QStringLiteral("Tavrik's work folder (%1) could not be written to.")
        .arg(Utils::createTempFileOperationsFolderIfneeded());
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The reason, in the batch window's words, and the folder it applies to.
QString refusedBy(const QString& folder, const QString& reason)
{
    return QStringLiteral("Nothing could be written in %1: %2.\n\nTry choosing another save destination.")
        .arg(folder, reason);
}

// The reason for a write's error number; a writer that failed without one says no more.
QString reasonFor(int error)
{
    return error ? FailureReason::forError(error) : QStringLiteral("the file could not be written");
}

// Runs the writer, keeping the error number of a failed write before any clean-up changes it.
bool writeKeepingError(const std::function<bool(const QString& path)>& write, const QString& path, int* error)
{
    errno = 0;
    if (write(path))
        return true;
    *error = errno;
    return false;
}

// The file the writer makes, at the destination: at a picked path directly; under a free name by
// way of a file finished in the work folder and then placed without replacing anything.
WriteResult writeTo(const Destination& dest, const QString& title, const std::function<bool(const QString& path)>& write)
{
    const QString folder = folderOf(dest.path);
    if (!QDir().mkpath(folder))
        return failed(dest.path, refusedBy(folder, reasonFor(errno)));
    int error = 0;
    if (!dest.takesFreeName) {
        if (writeKeepingError(write, dest.path, &error))
            return {true, dest.path, title, {}};
        return failed(dest.path, refusedBy(folder, reasonFor(error)));
    }
    QString failure;
    const QString staged = OutputPlacing::stageWrittenFile(
        folder, [&](const QString& path) { return writeKeepingError(write, path, &error); }, &failure);
    // Without a reason from the copy into the folder, the file failed in the work folder.
    if (staged.isEmpty() && failure.isEmpty())
        return failed(dest.path, refusedBy(Utils::createTempFileOperationsFolderIfneeded(), reasonFor(error)));
    if (staged.isEmpty())
        return failed(dest.path, refusedBy(folder, failure));
    const QFileInfo asked(dest.path);
    const QString placed = OutputPlacing::place({staged, asked.completeBaseName(), asked.suffix()}, folder, &failure);
    if (placed.isEmpty())
        return failed(dest.path, refusedBy(folder, failure));
    return {true, placed, title, {}};
}

// A file of the image in the work folder under a name of its own, so that nothing else there,
// the share file included, is replaced or pulled away while it is read. Empty on failure.
QString workCopy(const std::shared_ptr<Image>& image, unsigned fileType, float factor, QString* failure)
{
    const QByteArray bytes = encodeImage(image, fileType, factor);
    if (bytes.isEmpty()) {
        *failure = notEncoded(fileType);
        return {};
    }
    const QString copy = Utils::pathForEditedImgToShare(QUuid::createUuid().toString(QUuid::WithoutBraces) + "."
                                                        + Utils::usualExtensionOfType(fileType));
    if (copy.isEmpty() || !writeFileAtomically(copy, bytes)) {
        *failure = workFolderRefused();
        return {};
    }
    return copy;
}

WriteResult encodeAndWrite(const std::shared_ptr<Image>& image, unsigned fileType, float factor, const Destination& dest)
{
    const QByteArray bytes = encodeImage(image, fileType, factor);
    return bytes.isEmpty() ? failed(dest.path, notEncoded(fileType)) : writeImageData(bytes, dest);
}

WriteResult rewritePng(const std::shared_ptr<Image>& image, float factor, const Destination& dest)
{
    QString failure;
    const QString copy = workCopy(image, BitmapFileType::PNG, 1.0f, &failure);
    if (copy.isEmpty())
        return failed(dest.path, failure);
    const WriteResult result = writeTo(dest, ImageSavedTitle, [&](const QString& path) {
        return Utils::changePngCompression_destination_comprFactor(copy, path, factor);
    });
    QFile::remove(copy);
    return result;
}

vips::VImage asSrgb(const vips::VImage& pixels)
{
    return pixels.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

QRect qRect(const VipsRect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

// The strokes laid over an opaque photo, as a pipeline to be read once: straight 8-bit sRGB
// without an alpha band. Each strip is drawn as the encoder asks for it, on the pipeline's
// threads beside the decode and encode, and a strip no stroke reaches is the photo's own.
vips::VImage drawnOverOpaque(const Bitmap& photo, const std::shared_ptr<const StrokeReplay>& strokes)
{
    const vips::VImage pixels = photo.pixelsForOnePass();
    const vips::VImage colour = pixels.bands() == 3 ? pixels : pixels.extract_band(0, vips::VImage::option()->set("n", 3));
    return asSrgb(paintedOver(
        colour, [strokes](const VipsRect& area) { return !strokes->reachIn(qRect(area)).isEmpty(); },
        [strokes](const VipsRect& area, VipsPel* rgb, size_t rowBytes) {
            strokes->drawOverOpaque(rgb, qsizetype(rowBytes), qRect(area));
        }));
}

// The rendered drawing laid over a photo with an alpha band, as a pipeline to be read once:
// premultiplied source-over (drawing + photo × (1 − the drawing's alpha)), rounded to 8 bits
// premultiplied first, as a rendering keeps its pixels, then straight 8-bit sRGB.
vips::VImage drawnOverTranslucent(const Bitmap& photo, const Bitmap& drawing)
{
    const vips::VImage front = drawing.premultipliedPixels();
    const vips::VImage showingThrough = front[3].linear(-1.0 / 255.0, 1.0);
    const vips::VImage premultiplied =
        (front + photo.premultipliedPixelsForOnePass() * showingThrough).rint().cast(VIPS_FORMAT_UCHAR);
    return asSrgb(premultiplied.unpremultiply().rint().cast(VIPS_FORMAT_UCHAR));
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

std::shared_ptr<Image> outputImage(const std::shared_ptr<Image>& edited, const AKPaintSnapshot& drawing)
{
    const std::shared_ptr<Bitmap> photo = edited ? edited->firstBitmap() : nullptr;
    if (!photo || drawing.isEmpty())
        return edited;
    const Size size = photo->pixelSize();
    const Size drawn = drawing.pixelSize();
    if (drawn != size || !(size.width >= 1) || !(size.height >= 1)) {
        logLine("The drawing (%g x %g) does not fit the image (%g x %g): the image is written without it", drawn.width,
                drawn.height, size.width, size.height);
        return edited;
    }
    // Computed only as it is read: an encoder reads the photo from its file as for an unpainted
    // save, and nothing but the strip being read is held in memory.
    Bitmap::PixelSource source;
    if (photo->isOpaque()) {
        source = [photo, strokes = drawing.readied()] { return drawnOverOpaque(*photo, strokes); };
    } else {
        const std::shared_ptr<Image> rendered = drawing.render();
        const std::shared_ptr<Bitmap> front = rendered ? rendered->firstBitmap() : nullptr;
        if (!front)
            return edited;
        source = [photo, front] { return drawnOverTranslucent(*photo, *front); };
    }
    return std::make_shared<Image>(size, std::vector{Bitmap::deferred(source, size, size, photo->isOpaque())});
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

OwnFormat ownFormatOf(const QString& sourcePath)
{
    const unsigned type = Utils::ownFileTypeOfFile(sourcePath);
    return {type, Utils::fileNameForType(sourcePath, type)};
}

SavePanelSpec savePanelForSave(const QString& sourcePath)
{
    const OwnFormat own = ownFormatOf(sourcePath);
    const QFileInfo name(own.fileName);
    const bool animated = own.fileType == BitmapFileType::GIF && probeFrameCount(sourcePath) > 1;
    return {Utils::getSavePanelURL().toLocalFile(), name.completeBaseName(), {name.suffix()},
            animated ? sourcePath : QString(), animated ? AnimationLostCaution : QString()};
}

Destination Destination::freeName(const QString& path)
{
    Destination dest(path);
    dest.takesFreeName = true;
    return dest;
}

Destination picturesDestinationForSave(const QString& sourcePath)
{
    return Destination::freeName(Utils::tavrikFolderInsidePictures() + "/" + ownFormatOf(sourcePath).fileName);
}

Destination picturesDestinationForConversion(const QString& sourcePath, unsigned fileType)
{
    return Destination::freeName(Utils::tavrikFolderInsidePictures() + "/" + QFileInfo(sourcePath).completeBaseName()
                                 + "." + Utils::getImageExtensionString(fileType));
}

Destination picturesDestinationForPdf(const QString& sourcePath)
{
    return Destination::freeName(Utils::tavrikFolderInsidePictures() + "/" + QFileInfo(sourcePath).completeBaseName()
                                 + ".pdf");
}

WriteResult writeImageData(const QByteArray& data, const Destination& dest)
{
    // Missing bytes are a failed encode: writing them would leave an empty file behind.
    if (data.isEmpty())
        return failed(dest.path, QStringLiteral("There was no image to write."));
    return writeTo(dest, ImageSavedTitle, [&](const QString& path) { return writeFileAtomically(path, data); });
}

WriteResult saveInSourceFormat(const std::shared_ptr<Image>& output, const QString& sourcePath, const Destination& dest)
{
    // No factor is chosen here: the quality that looks like JPEG 90 where the type has a quality.
    const unsigned type = ownFormatOf(sourcePath).fileType;
    return encodeAndWrite(output, type, Utils::unchosenCompressionFactor(type), dest);
}

WriteResult convertImage(const std::shared_ptr<Image>& output, const QString& sourcePath, unsigned fileType,
                         float compressionFactor, float pngRewriteFactor, const Destination& dest)
{
    if (fileType == BitmapFileType::PNG && QFileInfo(sourcePath).suffix() == QLatin1String("png"))
        return rewritePng(output, pngRewriteFactor, dest);
    return encodeAndWrite(output, fileType, compressionFactor, dest);
}

WriteResult exportImageAsPdf(const std::shared_ptr<Image>& output, const QString& sourcePath, const Destination& dest)
{
    // The page is the edited output, so it goes to the page list as a page file. A JPEG page is
    // kept as it is in the PDF, so a photo stays small; other sources keep every pixel exact.
    const bool jpeg = ownFormatOf(sourcePath).fileType == BitmapFileType::JPEG;
    QString failure;
    const unsigned pageType = jpeg ? BitmapFileType::JPEG : BitmapFileType::PNG;
    const QString page = workCopy(output, pageType, Utils::unchosenCompressionFactor(pageType), &failure);
    if (page.isEmpty())
        return failed(dest.path, failure);
    const WriteResult result = writeTo(
        dest, SavedAsPdfTitle, [&](const QString& path) { return PdfExport::doExportAsPDF_toDestPath(page, path); });
    QFile::remove(page);
    return result;
}

WriteResult writeShareFile(const std::shared_ptr<Image>& output, const QString& sourcePath)
{
    const OwnFormat own = ownFormatOf(sourcePath);
    const QString sharePath = Utils::pathForEditedImgToShare(own.fileName);
    if (sharePath.isEmpty())
        return failed(own.fileName, workFolderRefused());
    QFile old(sharePath);
    // Gone first: a failed encode then leaves no share file, never a stale one that a service
    // would read.
    if (old.exists() && !old.remove())
        logLine("Failed to remove file - %s", qPrintable(old.errorString()));
    const QByteArray bytes = encodeImage(output, own.fileType, Utils::unchosenCompressionFactor(own.fileType));
    if (bytes.isEmpty())
        return failed(sharePath, notEncoded(own.fileType));
    if (!writeFileAtomically(sharePath, bytes))
        return failed(sharePath, workFolderRefused());
    return {true, sharePath, {}, {}};
}

} // namespace EditorOutput
