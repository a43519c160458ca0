#pragma once
// PNG row filters: a row turned into the bytes the image data holds for it, the filter type
// first.

#include <cstddef>
#include <vector>

namespace PngImageData {

// Rows as a PNG stores them without interlace, each `rowBytes` long, with `pixelBytes` bytes a
// pixel (1 for pixels of fewer than 8 bits).
struct RowFormat {
    size_t rowBytes = 0;
    size_t pixelBytes = 1;
};

class RowFilter {
public:
    explicit RowFilter(RowFormat format);

    // The row led by no filter, or (`adaptive`) by the one of the five that leaves the smallest
    // differences, as most encoders choose (the first of them on a tie). `above` is null for
    // the first row of the image. Valid until the next call.
    const std::vector<unsigned char>& filter(const unsigned char* row, const unsigned char* above, bool adaptive);

private:
    const RowFormat format;
    // The row and the one above, each after a pixel of zeros, so that every byte has a left
    // neighbour and the loops need no edge cases.
    std::vector<unsigned char> current;
    std::vector<unsigned char> previous;
    std::vector<unsigned char> filtered;
};

} // namespace PngImageData
