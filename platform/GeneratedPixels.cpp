#include "GeneratedPixels.h"

#include <exception>

namespace {

int paintRegion(VipsRegion* out, void*, void* painter, void*, gboolean*)
{
    const VipsRect& area = out->valid;
    try {
        (*static_cast<const PixelPainter*>(painter))(area, VIPS_REGION_ADDR(out, area.left, area.top),
                                                     size_t(VIPS_REGION_LSKIP(out)));
        return 0;
    } catch (const std::exception& e) {
        vips_error("generatedPixels", "%s", e.what());
        return -1;
    }
}

} // namespace

vips::VImage generatedPixels(int width, int height, int bands, VipsInterpretation interpretation, PixelPainter paint)
{
    VipsImage* out = vips_image_new();
    vips_image_init_fields(out, width, height, bands, VIPS_FORMAT_UCHAR, VIPS_CODING_NONE, interpretation, 1.0, 1.0);
    auto* kept = new PixelPainter(std::move(paint));
    g_signal_connect(out, "postclose", G_CALLBACK(+[](VipsImage*, PixelPainter* painter) { delete painter; }), kept);
    // Strips of whole rows: a painter that works row by row sets itself up once per strip.
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, nullptr)
        || vips_image_generate(out, nullptr, paintRegion, nullptr, kept, nullptr)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return vips::VImage(out);
}
