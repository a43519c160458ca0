#include "PremultipliedBytes.h"

#include <gtest/gtest.h>
#include <vips/vips8>

using vips::VImage;

// Every colour against every alpha, four times over on a photo-sized bitmap so that many strips
// and threads take part: the integer result must equal the library's floating-point one rounded.
TEST(PremultipliedBytes, MatchesRoundedFloatingPointForEveryColourAndAlpha)
{
    const VImage xy = VImage::xyz(1024, 1536);
    const VImage colour = xy[0] % 256;
    const VImage rgba = VImage::bandjoin({colour, 255 - colour, (xy[0] * 7 + xy[1]) % 256, xy[1] % 256})
                            .cast(VIPS_FORMAT_UCHAR);
    const VImage expected = rgba.premultiply().rint().cast(VIPS_FORMAT_UCHAR);
    const VImage result = premultipliedBytes(rgba);
    ASSERT_EQ(result.format(), VIPS_FORMAT_UCHAR);
    ASSERT_EQ(result.bands(), 4);
    EXPECT_EQ((result - expected).abs().max(), 0);
    // An alpha of 255 keeps the pixel exactly.
    const VImage opaqueRows = rgba.extract_area(0, 255, 1024, 1);
    EXPECT_EQ((result.extract_area(0, 255, 1024, 1) - opaqueRows).abs().max(), 0);
}
