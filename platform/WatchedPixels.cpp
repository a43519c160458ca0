#include "WatchedPixels.h"

namespace {

using Flag = std::shared_ptr<std::atomic<bool>>;

int passThrough(VipsRegion* out, void* sequence, void*, void* flag, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const VipsRect* area = &out->valid;
    if (vips_region_prepare(in, area)) {
        static_cast<Flag*>(flag)->get()->store(true);
        return -1;
    }
    return vips_region_region(out, in, area, area->left, area->top);
}

// The pipeline may outlive the watcher, so it holds its own share of the flag.
void releaseFlag(VipsImage*, void* flag)
{
    delete static_cast<Flag*>(flag);
}

} // namespace

WatchedPixels::WatchedPixels(const vips::VImage& pixels)
    : readFailed_(std::make_shared<std::atomic<bool>>(false))
{
    VipsImage* in = pixels.get_image();
    VipsImage* out = vips_image_new();
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, in, nullptr)) {
        g_object_unref(out);
        throw vips::VError();
    }
    auto* flag = new Flag(readFailed_);
    g_signal_connect(out, "close", G_CALLBACK(releaseFlag), flag);
    // The output reads from the input, so it keeps it alive until it closes.
    g_object_ref(in);
    vips_object_local(out, in);
    if (vips_image_generate(out, vips_start_one, passThrough, vips_stop_one, in, flag)) {
        g_object_unref(out);
        throw vips::VError();
    }
    image_ = vips::VImage(out);
}
