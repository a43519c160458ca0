#pragma once
// Premultiplying 8-bit RGBA without leaving 8 bits.

#include <vips/vips8>

// Four 8-bit bands with straight alpha → the same premultiplied, each colour rounded to the
// nearest of colour × alpha / 255; an alpha of 255 leaves its pixel as it is.
vips::VImage premultipliedBytes(const vips::VImage& rgba);
