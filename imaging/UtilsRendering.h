#pragma once
// Where all pixel work ends: images to lazy filter images and back, exact-size Lanczos scaling,
// compositing a drawing over a photograph, and encoding into file bytes.
// Every function answers null (or empty bytes) on failure and never throws.

#include "BitmapEncoding.h"
#include "FilterImage.h"
#include "Image.h"

#include <QByteArray>
#include <memory>

namespace Utils {

// The image's pixels in pixel units, origin (0, 0) at the bottom left.
FilterImage NSImageToCIImage(const std::shared_ptr<Image>& img);
// The whole extent rendered, its origin moved to the bitmap's; the result's point size is the
// target and its pixel size the extent's.
std::shared_ptr<Image> NSImageFromCIImage_targSize(const FilterImage& image, Size targSize);
std::shared_ptr<Bitmap> NSBitmapImageRepFromCIImage_targSize(const FilterImage& image, Size targSize);

// Exactly size.width × size.height pixels (fractions dropped), keeping the source's pixels per point.
std::shared_ptr<Image> scaleImage_toSize(const std::shared_ptr<Image>& img, Size size);
// The foreground drawn over the background, at the background's pixel size in points.
std::shared_ptr<Image> combineBgIm_withIm(const std::shared_ptr<Image>& bgImage, const std::shared_ptr<Image>& fgImage);
// File bytes of the given output type; unknown types, and types this build cannot write, give none.
// Where the encoder failed, `failure` says why (see encodeBitmap).
QByteArray convertImg_toType_compressedBy(const std::shared_ptr<Image>& img, unsigned fileType, float compressionFactor,
                                          QString* failure = nullptr);

// The factor of a write of the type where the user chooses none (an image saved in its own
// format): what looks like JPEG at quality 90, as at 100 a photo saved without an edit came back
// several times its size. WebP's 90 looks like JPEG's; the HEIC encoder's scale differs, its 90
// being all but lossless at ten times the size: its 62 matches JPEG 90 on photos (by the PSNR of
// their brightness).
inline float unchosenCompressionFactor(unsigned fileType)
{
    return fileType == BitmapFileType::HEIF ? 0.62f : 0.9f;
}

} // namespace Utils
