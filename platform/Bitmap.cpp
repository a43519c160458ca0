#include "Bitmap.h"

#include "PremultipliedBytes.h"

namespace {

Size sizeOf(const vips::VImage& pixels)
{
    return pixels.is_null() ? Size{} : Size{double(pixels.width()), double(pixels.height())};
}

vips::VImage withAlphaBand(const vips::VImage& pixels)
{
    return pixels.bands() == 3 ? pixels.bandjoin_const({255}) : pixels;
}

vips::VImage withoutAlphaBand(const vips::VImage& pixels)
{
    return pixels.bands() == 4 ? pixels.extract_band(0, vips::VImage::option()->set("n", 3)) : pixels;
}

} // namespace

vips::VImage scaledExactly(const vips::VImage& pixels, int width, int height, VipsKernel kernel)
{
    if (pixels.width() == width && pixels.height() == height)
        return pixels;
    const auto scaled = [&](const vips::VImage& in) {
        return in.resize(double(width) / pixels.width(), vips::VImage::option()
                                                              ->set("vscale", double(height) / pixels.height())
                                                              ->set("kernel", kernel));
    };
    if (pixels.bands() != 4)
        return scaled(pixels);
    // Scaled premultiplied, so the colour of transparent pixels does not bleed into their
    // neighbours; premultiplied values are rounded to 8 bits first, as a rendering keeps them,
    // and computed in integers, since every source pixel passes through this step.
    return scaled(premultipliedBytes(pixels)).unpremultiply().rint().cast(VIPS_FORMAT_UCHAR);
}

Bitmap::Bitmap(vips::VImage pixels, Size pointSize)
    : pixels_(std::move(pixels)), pixelSize_(sizeOf(pixels_)), pointSize_(pointSize)
{
}

std::shared_ptr<Bitmap> Bitmap::deferred(PixelSource source, Size pixelSize, Size pointSize, bool opaque)
{
    return deferred(std::move(source), nullptr, pixelSize, pointSize, opaque);
}

std::shared_ptr<Bitmap> Bitmap::deferred(PixelSource source, ScaledSource scaled, Size pixelSize, Size pointSize,
                                         bool opaque)
{
    auto bitmap = std::make_shared<Bitmap>(vips::VImage(), pointSize);
    bitmap->deferred_ = std::make_shared<Deferred>();
    bitmap->deferred_->source = std::move(source);
    bitmap->deferred_->scaled = std::move(scaled);
    bitmap->pixelSize_ = pixelSize;
    bitmap->opaque_ = opaque;
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::fromPremultiplied(vips::VImage premultipliedRgba, Size pointSize, bool opaque)
{
    // Opaque pixels read the same either way; the others get a lazy view, not a second copy.
    vips::VImage straight = opaque ? premultipliedRgba
                                   : premultipliedRgba.unpremultiply().rint().cast(VIPS_FORMAT_UCHAR);
    auto bitmap = std::make_shared<Bitmap>(straight, pointSize);
    bitmap->premultiplied_ = std::move(premultipliedRgba);
    bitmap->opaque_ = opaque;
    return bitmap;
}

const vips::VImage& Bitmap::pixels() const
{
    if (!deferred_)
        return pixels_;
    std::lock_guard lock(deferred_->mutex);
    // Decoded once and never replaced, so the reference stays good after the lock is released.
    if (deferred_->decoded.is_null()) {
        deferred_->decoded = withAlphaBand(deferred_->source()).copy_memory();
        // Lets go of the file's bytes.
        deferred_->source = nullptr;
        deferred_->scaled = nullptr;
    }
    return deferred_->decoded;
}

vips::VImage Bitmap::pixelsForOnePass() const
{
    if (!deferred_)
        return pixels_;
    std::lock_guard lock(deferred_->mutex);
    return deferred_->decoded.is_null() ? deferred_->source() : deferred_->decoded;
}

vips::VImage Bitmap::scaledPixelsWhileDecoding(int width, int height, VipsKernel kernel) const
{
    // Pixels in memory take the same steps as those scaled while decoding, so both give the same.
    const auto scaledFrom = [&](const vips::VImage& pixels) {
        return scaledExactly(opaque_ ? withoutAlphaBand(pixels) : pixels, width, height, kernel);
    };
    if (!deferred_)
        return scaledFrom(pixels_);
    std::lock_guard lock(deferred_->mutex);
    if (!deferred_->decoded.is_null())
        return scaledFrom(deferred_->decoded);
    return deferred_->scaled ? deferred_->scaled(width, height, kernel) : scaledFrom(deferred_->source());
}

std::shared_ptr<Bitmap> Bitmap::scaledWhileDecoding(int width, int height, Size pointSize) const
{
    auto bitmap = std::make_shared<Bitmap>(withAlphaBand(scaledPixelsWhileDecoding(width, height)).copy_memory(), pointSize);
    bitmap->opaque_ = opaque_;
    return bitmap;
}

vips::VImage Bitmap::premultiplied(const vips::VImage& straight) const
{
    return opaque_ ? straight : straight.premultiply();
}

vips::VImage Bitmap::premultipliedPixels() const
{
    return premultiplied_.is_null() ? premultiplied(pixels()) : premultiplied_;
}

vips::VImage Bitmap::premultipliedPixelsForOnePass() const
{
    return premultiplied_.is_null() ? premultiplied(pixelsForOnePass()) : premultiplied_;
}
