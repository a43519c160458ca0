#include "PremultipliedBytes.h"

#include "GeneratedPixels.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Where each band sits in a pixel read as one native 32-bit word.
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr int alphaShift = kLittle ? 24 : 0;
constexpr std::uint32_t alphaMask = 0xffu << alphaShift;
constexpr int colourShifts[3] = {kLittle ? 0 : 24, kLittle ? 8 : 16, kLittle ? 16 : 8};

// c·a/255 rounded to the nearest integer, for c and a up to 255, without a division: c·a/255 is
// never halfway between two integers, and an alpha of 255 gives c back.
constexpr std::uint32_t rounded(std::uint32_t product)
{
    const std::uint32_t t = product + 127;
    return (t + 1 + (t >> 8)) >> 8;
}

// The colour band at `shift` of a pixel, premultiplied, in its place.
constexpr std::uint32_t premultiplied(std::uint32_t pixel, std::uint32_t alpha, int shift)
{
    return rounded((pixel >> shift & 0xff) * alpha) << shift;
}

// Fills one region of the output from the same region of the input.
int premultiplyRegion(VipsRegion* out, void* sequence, void*, void*, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const VipsRect* area = &out->valid;
    if (vips_region_prepare(in, area))
        return -1;
    const int width = area->width;
    for (int y = 0; y < area->height; ++y) {
        const VipsPel* __restrict from = reinterpret_cast<const VipsPel*>(VIPS_REGION_ADDR(in, area->left, area->top + y));
        VipsPel* __restrict to = reinterpret_cast<VipsPel*>(VIPS_REGION_ADDR(out, area->left, area->top + y));
        // Whole pixels as 32-bit words, so the compiler can work on several at once.
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, from + 4 * x, 4);
            const std::uint32_t alpha = (pixel & alphaMask) >> alphaShift;
            const std::uint32_t result = (pixel & alphaMask) | premultiplied(pixel, alpha, colourShifts[0])
                                       | premultiplied(pixel, alpha, colourShifts[1]) | premultiplied(pixel, alpha, colourShifts[2]);
            std::memcpy(to + 4 * x, &result, 4);
        }
    }
    return 0;
}

} // namespace

vips::VImage premultipliedBytes(const vips::VImage& rgba)
{
    if (rgba.bands() != 4 || rgba.format() != VIPS_FORMAT_UCHAR)
        throw vips::VError("premultipliedBytes needs 8-bit RGBA");
    return generatedFrom(rgba, premultiplyRegion, nullptr);
}
