#pragma once
// The image data of a PNG (what its IDAT chunks hold): rows filtered and deflated into one zlib
// stream, in slices on several threads at once.

#include <QByteArray>
#include <vector>

namespace PngImageData {

// Rows as a PNG stores them without interlace, each `rowBytes` long, with `pixelBytes` bytes a
// pixel (1 for pixels of fewer than 8 bits). Each row is led by its filter: none, or
// (`adaptive`) the one of the five that leaves the smallest differences, as most encoders
// choose. The stream comes in pieces, one a slice, to be written one after another without
// joining them in memory. Empty when there is no memory for it.
std::vector<QByteArray> compressed(const std::vector<const unsigned char*>& rows, size_t rowBytes, size_t pixelBytes, bool adaptive,
                      int level);

} // namespace PngImageData
