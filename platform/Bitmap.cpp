#include "Bitmap.h"

Bitmap::Bitmap(vips::VImage pixels, Size pointSize) : pixels_(std::move(pixels)), pointSize_(pointSize) {}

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

vips::VImage Bitmap::premultipliedPixels() const
{
    if (!premultiplied_.is_null())
        return premultiplied_;
    return opaque_ ? pixels_ : pixels_.premultiply();
}
