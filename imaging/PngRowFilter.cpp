/*
 * Turns one row into the bytes PNG stores for it, with the filter type first. RowFilter copies the
 * row and the one above after a pixel of zero padding, so the first pixel's left neighbours read
 * as zero. In adaptive mode it scores all five filters by their summed absolute signed differences
 * and writes out the lowest. Each filter is a template instance, so its loop has the predictor
 * fixed.
 */
#include "PngRowFilter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace PngImageData {

namespace {

enum FilterType : unsigned char { None, Sub, Up, Average, Paeth };

// The byte the filter predicts from the ones to the left (a), above (b) and above left (c).
template <FilterType type>
inline uint8_t predicted(uint8_t a, uint8_t b, uint8_t c)
{
    if constexpr (type == None)
        return 0;
    else if constexpr (type == Sub)
        return a;
    else if constexpr (type == Up)
        return b;
    else if constexpr (type == Average)
        return uint8_t((a + b) >> 1);
    else {
        // Paeth takes the neighbour nearest a + b - c; these are the distances from that estimate
        // to a, b and c, with ties going to a, then b. For example, a=10, b=20, c=15 gives 5, 5
        // and 0, so c is chosen.
        const int16_t toLeft = int16_t(std::abs(b - c));
        const int16_t toUp = int16_t(std::abs(a - c));
        const int16_t toUpLeft = int16_t(std::abs(a + b - 2 * c));
        return toLeft <= toUp && toLeft <= toUpLeft ? a : toUp <= toUpLeft ? b : c;
    }
}

// How far the differences stray from zero, each taken as a signed byte.
template <FilterType type>
uint32_t strayOf(const uint8_t* current, const uint8_t* previous, size_t rowBytes, size_t pixelBytes)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < rowBytes; ++i) {
        // Thanks to the padding, index i is the left neighbour and pixelBytes + i is the byte
        // itself; a wrapped difference of 255 counts as 1.
        const uint8_t value = uint8_t(current[pixelBytes + i] - predicted<type>(current[i], previous[pixelBytes + i], previous[i]));
        sum += value < 128 ? value : 256u - value;
    }
    return sum;
}

template <FilterType type>
void filterInto(const uint8_t* current, const uint8_t* previous, size_t rowBytes, size_t pixelBytes, uint8_t* out)
{
    for (size_t i = 0; i < rowBytes; ++i)
        out[i] = uint8_t(current[pixelBytes + i] - predicted<type>(current[i], previous[pixelBytes + i], previous[i]));
}

} // namespace

RowFilter::RowFilter(RowFormat format)
    : format(format), current(format.pixelBytes + format.rowBytes), previous(format.pixelBytes + format.rowBytes),
      filtered(format.rowBytes + 1)
{
}

const std::vector<unsigned char>& RowFilter::filter(const unsigned char* row, const unsigned char* above, bool adaptive)
{
    const size_t rowBytes = format.rowBytes;
    const size_t pixelBytes = format.pixelBytes;
    unsigned char* out = filtered.data() + 1;
    if (!adaptive) {
        filtered[0] = None;
        std::copy(row, row + rowBytes, out);
        return filtered;
    }
    // The leading padding pixel is zero from construction and is never written.
    std::copy(row, row + rowBytes, current.begin() + long(pixelBytes));
    // For the first row everything above is zero, so Up matches None and Paeth always picks a,
    // like Sub.
    if (above)
        std::copy(above, above + rowBytes, previous.begin() + long(pixelBytes));
    else
        std::fill(previous.begin(), previous.end(), 0);
    const uint8_t* c = current.data();
    const uint8_t* p = previous.data();
    // Summed over the row and compared before one of them is written out.
    const uint32_t strays[] = {strayOf<None>(c, p, rowBytes, pixelBytes), strayOf<Sub>(c, p, rowBytes, pixelBytes),
                               strayOf<Up>(c, p, rowBytes, pixelBytes), strayOf<Average>(c, p, rowBytes, pixelBytes),
                               strayOf<Paeth>(c, p, rowBytes, pixelBytes)};
    // min_element returns the first smallest, so ties go to the lower filter number.
    const auto chosen = FilterType(std::min_element(std::begin(strays), std::end(strays)) - std::begin(strays));
    filtered[0] = chosen;
    switch (chosen) {
    case None: std::copy(row, row + rowBytes, out); break;
    case Sub: filterInto<Sub>(c, p, rowBytes, pixelBytes, out); break;
    case Up: filterInto<Up>(c, p, rowBytes, pixelBytes, out); break;
    case Average: filterInto<Average>(c, p, rowBytes, pixelBytes, out); break;
    case Paeth: filterInto<Paeth>(c, p, rowBytes, pixelBytes, out); break;
    }
    return filtered;
}

} // namespace PngImageData
