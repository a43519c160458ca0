#pragma once
// BMP written by Tavrik itself: the pixel library writes BMP through a delegate with a width
// limit, past which it wrote an all-black file and reported success.

#include <QByteArray>
#include <vips/vips8>

// The 8-bit pixels (grey or colour, with or without alpha) as a BMP file: 8-bit with a palette
// of greys for grey, 24-bit for colour, 32-bit with alpha, rows bottom-up, recording the pixels' resolution. The rows stream from the pipeline into
// their place in the file, so no second copy of the pixels is held. Throws the library's error,
// and an error of its own for pixels a BMP file cannot hold.
QByteArray bmpBytes(const vips::VImage& pixels);
