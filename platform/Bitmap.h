#pragma once
// One bitmap representation of an image: 8-bit sRGB pixels with a straight alpha band, plus the
// point size at which they are drawn. Pixels made by Tavrik are held in memory; pixels of a
// loaded file are decoded on first use (see Bitmap::deferred).

#include "Geometry.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vips/vips8>

// Exactly width × height pixels, Lanczos-scaled unless another kernel is asked for; translucent
// pixels are scaled premultiplied, so the colour of transparent ones does not bleed into their
// neighbours.
vips::VImage scaledExactly(const vips::VImage& pixels, int width, int height, VipsKernel kernel = VIPS_KERNEL_LANCZOS3);

class Bitmap {
public:
    Bitmap(vips::VImage pixels, Size pointSize);

    // Makes a new pipeline over the pixels each time it is called (such a pipeline may be
    // readable only once): 8-bit sRGB, with an alpha band unless the pixels are opaque.
    using PixelSource = std::function<vips::VImage()>;
    // Pixels that are decoded only when first asked for: a loaded image that is only measured, or
    // only scaled once, never holds its full-size pixels in memory. The source must give
    // pixelSize pixels, and may throw the library's error.
    static std::shared_ptr<Bitmap> deferred(PixelSource source, Size pixelSize, Size pointSize, bool opaque);
    // Exactly width × height upright pixels, scaled with the kernel, made while decoding the file
    // at the smallest size that still covers them; same bands as a PixelSource gives. May throw
    // the library's error.
    using ScaledSource = std::function<vips::VImage(int width, int height, VipsKernel kernel)>;
    static std::shared_ptr<Bitmap> deferred(PixelSource source, ScaledSource scaled, Size pixelSize, Size pointSize,
                                            bool opaque);

    // A rendering's output: 8-bit RGBA with premultiplied alpha, kept as it is; pixels() then
    // answers the straight-alpha view of it.
    static std::shared_ptr<Bitmap> fromPremultiplied(vips::VImage premultipliedRgba, Size pointSize, bool opaque);

    // In memory; the first call on deferred pixels decodes them, and throws the library's error
    // when they cannot be decoded.
    const vips::VImage& pixels() const;
    // Premultiplied RGBA: the rendering itself when there is one, else computed from pixels().
    vips::VImage premultipliedPixels() const;
    // For a pipeline that reads the pixels exactly once: deferred pixels not yet decoded come
    // straight from their source, without a full-size copy in memory, and opaque ones then come
    // without their alpha band.
    vips::VImage pixelsForOnePass() const;
    vips::VImage premultipliedPixelsForOnePass() const;
    // A bitmap in memory of exactly width × height pixels, Lanczos-scaled. Pixels of a file not
    // decoded yet are scaled as the file is decoded, holding neither the full-size pixels nor a
    // full-size premultiplied copy. Throws the library's error.
    std::shared_ptr<Bitmap> scaledWhileDecoding(int width, int height, Size pointSize) const;
    // The same pixels as a pipeline to be read once (straight alpha, no alpha band when opaque),
    // scaled with the kernel.
    vips::VImage scaledPixelsWhileDecoding(int width, int height, VipsKernel kernel = VIPS_KERNEL_LANCZOS3) const;

    int pixelsWide() const { return int(pixelSize_.width); }
    int pixelsHigh() const { return int(pixelSize_.height); }
    Size pixelSize() const { return pixelSize_; }
    Size size() const { return pointSize_; }
    void setSize(Size pointSize) { pointSize_ = pointSize; }

    // Known to have every alpha value at 255, so pixel work may leave the alpha band out.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

private:
    // Shared by copies of the bitmap, so the pixels are decoded at most once for all of them.
    struct Deferred {
        PixelSource source;
        ScaledSource scaled;
        std::mutex mutex;
        vips::VImage decoded;  // null until first asked for
    };
    vips::VImage premultiplied(const vips::VImage& straight) const;

    vips::VImage pixels_;
    vips::VImage premultiplied_;
    std::shared_ptr<Deferred> deferred_;
    Size pixelSize_;
    Size pointSize_;
    bool opaque_ = false;
};
