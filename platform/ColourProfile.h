#pragma once
// Telling an embedded colour profile that describes sRGB from one that does not, by what the
// profile says (its primaries and tone curves), not by its name.

#include <vips/vips8>

// True when the image carries a colour profile other than sRGB (a wide-gamut, grey or CMYK one,
// or one too unusual to read): its pixels need a colour transform to become sRGB. An sRGB
// profile, whatever its name and size, and no profile at all need none.
bool carriesNonSrgbProfile(const vips::VImage& image);
