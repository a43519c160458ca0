#include "WatchedPixels.h"

#include <limits>

namespace {

using Shared = std::shared_ptr<WatchedPixels::Seen>;

template <typename Sample>
bool holdsTranslucent(VipsRegion* region, const VipsRect* area)
{
    const int bands = region->im->Bands;
    for (int y = area->top; y < VIPS_RECT_BOTTOM(area); ++y) {
        const auto* pixel = reinterpret_cast<const Sample*>(VIPS_REGION_ADDR(region, area->left, y));
        for (int x = 0; x < area->width; ++x, pixel += bands)
            if (pixel[bands - 1] != std::numeric_limits<Sample>::max())
                return true;
    }
    return false;
}

// Whether the area's alpha, the last of two or four bands, is anywhere below opaque. Samples of
// other depths are taken as translucent: what would count as opaque there is not known.
bool alphaBelowOpaque(VipsRegion* region, const VipsRect* area)
{
    const int bands = region->im->Bands;
    if (bands != 2 && bands != 4)
        return false;
    switch (region->im->BandFmt) {
    case VIPS_FORMAT_UCHAR: return holdsTranslucent<unsigned char>(region, area);
    case VIPS_FORMAT_USHORT: return holdsTranslucent<unsigned short>(region, area);
    default: return true;
    }
}

int passThrough(VipsRegion* out, void* sequence, void*, void* shared, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    auto& seen = *static_cast<Shared*>(shared)->get();
    const VipsRect* area = &out->valid;
    if (vips_region_prepare(in, area)) {
        seen.readFailed.store(true);
        return -1;
    }
    // Once one pixel is translucent the rest need no look.
    if (!seen.translucent.load(std::memory_order_relaxed) && alphaBelowOpaque(in, area))
        seen.translucent.store(true);
    return vips_region_region(out, in, area, area->left, area->top);
}

// The pipeline may outlive the watcher, so it holds its own share of what was seen.
void releaseShare(VipsImage*, void* shared)
{
    delete static_cast<Shared*>(shared);
}

} // namespace

WatchedPixels::WatchedPixels(const vips::VImage& pixels) : seen_(std::make_shared<Seen>())
{
    VipsImage* in = pixels.get_image();
    VipsImage* out = vips_image_new();
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, in, nullptr)) {
        g_object_unref(out);
        throw vips::VError();
    }
    auto* share = new Shared(seen_);
    g_signal_connect(out, "close", G_CALLBACK(releaseShare), share);
    // The output reads from the input, so it keeps it alive until it closes.
    g_object_ref(in);
    vips_object_local(out, in);
    if (vips_image_generate(out, vips_start_one, passThrough, vips_stop_one, in, share)) {
        g_object_unref(out);
        throw vips::VError();
    }
    image_ = vips::VImage(out);
}
