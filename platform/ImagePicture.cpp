#include "ImagePicture.h"

#include "ImagingFailure.h"

#include <algorithm>
#include <cmath>

QImage screenPictureOf(const Image& image, int largestSide)
{
    const std::shared_ptr<Bitmap> bitmap = image.firstBitmap();
    if (!bitmap || bitmap->pixelsWide() < 1 || bitmap->pixelsHigh() < 1 || largestSide < 1)
        return {};
    return guardImaging("Making the screen picture", QImage(), [&] {
        const int longest = std::max(bitmap->pixelsWide(), bitmap->pixelsHigh());
        const double scale = double(largestSide) / longest;
        // A picture that fits is the image's own pixels, which stay decoded for the editing that
        // follows; a bigger one is scaled while the file is decoded, without a full-size copy.
        // It is only looked at, so a cubic kernel does, at two thirds of Lanczos' work.
        vips::VImage rgba = longest <= largestSide
                                ? bitmap->premultipliedPixels()
                                : bitmap->scaledPixelsWhileDecoding(std::max(1, int(std::lround(bitmap->pixelsWide() * scale))),
                                                                    std::max(1, int(std::lround(bitmap->pixelsHigh() * scale))),
                                                                    VIPS_KERNEL_CUBIC);
        if (rgba.bands() == 4 && !bitmap->isOpaque() && longest > largestSide)
            rgba = rgba.premultiply();
        if (rgba.format() != VIPS_FORMAT_UCHAR)
            rgba = rgba.rint().cast(VIPS_FORMAT_UCHAR);
        if (rgba.bands() == 3)
            rgba = rgba.bandjoin_const({255});
        size_t length = 0;
        void* bytes = rgba.write_to_memory(&length);
        if (!bytes)
            throw vips::VError();
        return QImage(static_cast<const uchar*>(bytes), rgba.width(), rgba.height(), rgba.width() * 4,
                      QImage::Format_RGBA8888_Premultiplied, g_free, bytes);
    });
}
