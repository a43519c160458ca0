/*
 * Builds libvips images whose regions are filled on demand by C++ callbacks: generatedPixels()
 * makes pixels from nothing, and paintedOver() lays a painter over regions of an input through
 * generatedFrom(), which hands each pipeline thread its own region on that input. The callbacks
 * live on the heap and are deleted by the image's postclose signal. A painter's exception becomes
 * a libvips error, and the read fails.
 */
#include "GeneratedPixels.h"

#include <exception>
#include <memory>

namespace {

// Carries both callbacks to overlayRegion() as one client pointer.
struct Overlay {
    AreaTest touches;
    PixelPainter paint;
};

// Runs the painter on the region's own pixels; an exception becomes the library's error.
int paintInPlace(const PixelPainter& paint, VipsRegion* out)
{
    const VipsRect& area = out->valid;
    try {
        // Address of the area's top-left pixel, with LSKIP giving the bytes from one row to the
        // next.
        paint(area, VIPS_REGION_ADDR(out, area.left, area.top), size_t(VIPS_REGION_LSKIP(out)));
        return 0;
    } catch (const std::exception& e) {
        vips_error("generatedPixels", "%s", e.what());
        return -1;
    }
}

// The painter arrives as the first client argument; there is no sequence, since no start function
// is given.
int paintRegion(VipsRegion* out, void*, void* painter, void*, gboolean*)
{
    return paintInPlace(*static_cast<const PixelPainter*>(painter), out);
}

int overlayRegion(VipsRegion* out, void* sequence, void*, void* overlay, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const auto& [touches, paint] = *static_cast<const Overlay*>(overlay);
    VipsRect area = out->valid;
    // The input region is the per-thread sequence made by vips_start_one, prepared here over the
    // same area.
    if (vips_region_prepare(in, &area))
        return -1;
    // Untouched areas point into the input's pixels instead of being copied.
    if (!touches(area))
        return vips_region_region(out, in, &area, area.left, area.top);
    vips_region_copy(in, out, &area, area.left, area.top);
    return paintInPlace(paint, out);
}

// Deletes `kept` when the image closes.
template <typename Kept>
void keepWhileOpen(VipsImage* image, Kept* kept)
{
    // The unary plus turns the capture-free lambda into a function pointer for G_CALLBACK.
    g_signal_connect(image, "postclose", G_CALLBACK(+[](VipsImage*, Kept* gone) { delete gone; }), kept);
}

} // namespace

vips::VImage generatedPixels(int width, int height, int bands, VipsInterpretation interpretation, PixelPainter paint)
{
    VipsImage* out = vips_image_new();
    vips_image_init_fields(out, width, height, bands, VIPS_FORMAT_UCHAR, VIPS_CODING_NONE, interpretation, 1.0, 1.0);
    auto* kept = new PixelPainter(std::move(paint));
    keepWhileOpen(out, kept);
    // Strips of whole rows: a painter that works row by row sets itself up once per strip.
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, nullptr)
        || vips_image_generate(out, nullptr, paintRegion, nullptr, kept, nullptr)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return vips::VImage(out);
}

vips::VImage paintedOver(const vips::VImage& in, AreaTest touches, PixelPainter paint)
{
    if (in.format() != VIPS_FORMAT_UCHAR)
        throw vips::VError("paintedOver needs 8-bit pixels");
    // The unique_ptr deletes the overlay if generatedFrom() throws; ownership passes to the image
    // only after it exists.
    auto kept = std::make_unique<Overlay>(Overlay{std::move(touches), std::move(paint)});
    vips::VImage out = generatedFrom(in, overlayRegion, kept.get());
    keepWhileOpen(out.get_image(), kept.release());
    return out;
}

vips::VImage generatedFrom(const vips::VImage& in, VipsGenerateFn generate, void* client)
{
    VipsImage* input = in.get_image();
    VipsImage* out = vips_image_new();
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, input, nullptr)
        || vips_image_generate(out, vips_start_one, generate, vips_stop_one, input, client)) {
        g_object_unref(out);
        throw vips::VError();
    }
    // The output reads its input for as long as it lives.
    g_object_ref(input);
    // The reference taken above is released when out is destroyed.
    vips_object_local(out, input);
    return vips::VImage(out);
}
