/*
 * Reads an image file's header once into a Source holding its open file, upright size, resolution,
 * profile flag and output type, so later steps need not reopen the file to learn them.
 * uprightPixels decodes the pixels from that file for each output, inSrgb brings them to sRGB or
 * grey at their depth, and encode or encodeAs turns them into bytes sized from the source's
 * resolution.
 */
#include "BatchSource.h"

#include "BatchOutcome.h"
#include "SourceNames.h"
#include "BitmapEncoding.h"
#include "ColourProfile.h"
#include "Image.h"
#include "ImagingFailure.h"
#include "Log.h"
#include "RegularFile.h"
#include "UtilsOwnFormat.h"
#include "UtilsRendering.h"

#include <QFile>
#include <string>

namespace BatchSource {

namespace {

int orientationOf(const vips::VImage& image)
{
    // A file without an orientation tag counts as 1, already upright.
    return image.get_typeof(VIPS_META_ORIENTATION) ? image.get_int(VIPS_META_ORIENTATION) : 1;
}

// Orientations 5 to 8 turn the stored image by a quarter.
Size uprightSize(const vips::VImage& header)
{
    const int orientation = orientationOf(header);
    const double w = header.width();
    const double h = header.height();
    // A 4000 × 3000 image stored with orientation 6 measures 3000 × 4000 upright.
    return orientation >= 5 && orientation <= 8 ? Size{h, w} : Size{w, h};
}

} // namespace

std::optional<Source> read(const QString& path)
{
    // The name is refused before any file is opened, logged rather than thrown.
    if (!SourceNames::isTrueName(path)) {
        logLine("Reading %s: its name is not valid UTF-8", qPrintable(path));
        return std::nullopt;
    }
    const std::string operation = "Reading " + path.toStdString();
    return guardImaging(operation.c_str(), std::optional<Source>(), [&] {
        const QByteArray name = QFile::encodeName(path);
        std::optional<vips::VSource> file = regularFileSource(name.constData());
        // The first bytes, read once for the library's choice of loader and for the file's type.
        unsigned char* bytes = nullptr;
        // At most 64 bytes are looked at; a length of 0 or less leaves the head empty.
        const gint64 length = vips_source_sniff_at_most(file->get_source(), &bytes, 64);
        const QByteArray head = length > 0 ? QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length)) : QByteArray();
        const vips::VImage header = sequentialHeader(file, name.constData());
        // Called before the source is built, so an image that is too large yields no Source.
        refuseOversized(header);
        const unsigned type = Utils::ownFileTypeOfHead(path, head);
        return std::optional<Source>(Source{path, file, header, uprightSize(header), resolutionOf(header),
                                            carriesNonSrgbProfile(header), type, Utils::fileNameForType(path, type)});
    });
}

vips::VImage uprightPixels(const Source& source)
{
    const auto options = [] {
        return vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
    };
    const vips::VImage file = source.file ? vips::VImage::new_from_source(*source.file, "", options())
                                          : vips::VImage::new_from_file(QFile::encodeName(source.path).constData(), options());
    // A turn reads rows out of order, which a file decoded as it is read cannot serve.
    return orientationOf(file) == 1 ? file : file.copy_memory().autorot();
}

vips::VImage inSrgb(vips::VImage pixels, bool convertProfile)
{
    const bool deep = pixels.format() == VIPS_FORMAT_USHORT;
    // Grey (one band, or one and alpha) stays grey: made RGB, its file only grew.
    const bool grey = pixels.bands() <= 2;
    // Grey plus alpha in 8 bits becomes B_W; four bands in 16 bits become RGB16.
    const VipsInterpretation target = grey ? (deep ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W)
                                           : (deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
    const VipsBandFormat format = deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR;
    if (convertProfile) {
        pixels = pixels.icc_transform("srgb", vips::VImage::option()->set("embedded", true)->set("depth", deep ? 16 : 8));
        // The transform gives RGB, so grey is brought back to its grey target.
        if (grey)
            pixels = pixels.colourspace(target);
    } else if (pixels.interpretation() == target && pixels.format() == format)
        return pixels;
    else
        pixels = pixels.colourspace(target);
    if (pixels.format() != format)
        pixels = pixels.cast(format);
    // Converted pixels are sRGB, which needs no tag; a profile left attached would describe the
    // colours they had before.
    pixels.remove(VIPS_META_ICC_NAME);
    return pixels;
}

QByteArray encode(const Source& source, const vips::VImage& pixels, QString* failure)
{
    // The source's own output type, at the factor Utils gives when no compression was chosen.
    return encodeAs(source, pixels, source.fileType, Utils::unchosenCompressionFactor(source.fileType), failure);
}

QByteArray encodeAs(const Source& source, const vips::VImage& pixels, unsigned fileType, float compressionFactor,
                    QString* failure)
{
    // Points are pixels at 72 per inch: 3000 pixels at 300 dpi make 720 points.
    const Size points{pixels.width() * 72.0 / source.dpi, pixels.height() * 72.0 / source.dpi};
    QString reason;
    const QByteArray bytes = encodePixels(pixels, points, fileType, compressionFactor, &reason);
    // The failure is set only when the encoder gave a reason and the caller passed somewhere to
    // put it.
    if (!reason.isEmpty() && failure)
        *failure = FailureReason::forEncoder(fileType, reason);
    return bytes;
}

} // namespace BatchSource
