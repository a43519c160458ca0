#include "Bitmap.h"

namespace {

Size sizeOf(const vips::VImage& pixels)
{
    return pixels.is_null() ? Size{} : Size{double(pixels.width()), double(pixels.height())};
}

vips::VImage withAlphaBand(const vips::VImage& pixels)
{
    return pixels.bands() == 3 ? pixels.bandjoin_const({255}) : pixels;
}

} // namespace

Bitmap::Bitmap(vips::VImage pixels, Size pointSize)
    : pixels_(std::move(pixels)), pixelSize_(sizeOf(pixels_)), pointSize_(pointSize)
{
}

std::shared_ptr<Bitmap> Bitmap::deferred(PixelSource source, Size pixelSize, Size pointSize, bool opaque)
{
    auto bitmap = std::make_shared<Bitmap>(vips::VImage(), pointSize);
    bitmap->deferred_ = std::make_shared<Deferred>();
    bitmap->deferred_->source = std::move(source);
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
        deferred_->source = nullptr;  // lets go of the file's bytes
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
