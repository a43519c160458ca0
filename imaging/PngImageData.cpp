#include "PngImageData.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <zlib.h>

namespace PngImageData {

namespace {

// Slices smaller than this are not worth a thread of their own.
constexpr size_t kLeastSliceBytes = 1024 * 1024;
// Each slice is primed with the filtered bytes just before it, so the join costs next to
// nothing: as much as deflate looks back.
constexpr size_t kWindowBytes = 32 * 1024;

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Writes the filter byte and the filtered row into `out` (rowBytes + 1 bytes). `above` is null
// for the first row.
void filterRow(const unsigned char* row, const unsigned char* above, size_t rowBytes, size_t pixelBytes, bool adaptive,
               std::vector<unsigned char>& candidates, unsigned char* out)
{
    if (!adaptive) {
        out[0] = 0;
        std::copy(row, row + rowBytes, out + 1);
        return;
    }
    candidates.resize(5 * rowBytes);
    unsigned long best = ~0ul;
    int chosen = 0;
    for (int type = 0; type < 5; ++type) {
        unsigned char* filtered = candidates.data() + type * rowBytes;
        unsigned long sum = 0;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= pixelBytes ? above[i - pixelBytes] : 0;
            const int predicted = type == 0 ? 0 : type == 1 ? left : type == 2 ? up : type == 3 ? (left + up) / 2 : paeth(left, up, upLeft);
            const auto value = static_cast<unsigned char>(row[i] - predicted);
            filtered[i] = value;
            sum += static_cast<unsigned long>(std::abs(static_cast<signed char>(value)));
        }
        if (sum < best) {
            best = sum;
            chosen = type;
        }
    }
    out[0] = static_cast<unsigned char>(chosen);
    std::copy(candidates.data() + chosen * rowBytes, candidates.data() + (chosen + 1) * rowBytes, out + 1);
}

struct Slice {
    size_t first = 0;  // rows [first, end)
    size_t end = 0;
    QByteArray deflated;
    uLong checksum = 1;
    size_t filteredBytes = 0;
    bool ok = false;
};

void compressSlice(const std::vector<const unsigned char*>& rows, size_t rowBytes, size_t pixelBytes, bool adaptive,
                   int level, bool last, Slice& slice)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, adaptive ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    std::vector<unsigned char> candidates;
    std::vector<unsigned char> filtered(rowBytes + 1);
    const auto filterAt = [&](size_t row) {
        filterRow(rows[row], row > 0 ? rows[row - 1] : nullptr, rowBytes, pixelBytes, adaptive, candidates, filtered.data());
    };
    // The filtered rows before the slice, up to a window, as they were deflated by the slice before.
    std::vector<unsigned char> window;
    for (size_t row = slice.first; row > 0 && window.size() < kWindowBytes; --row) {
        filterAt(row - 1);
        window.insert(window.begin(), filtered.begin(), filtered.end());
    }
    if (window.size() > kWindowBytes)
        window.erase(window.begin(), window.end() - kWindowBytes);
    bool ok = window.empty() || deflateSetDictionary(&stream, window.data(), uInt(window.size())) == Z_OK;
    unsigned char out[64 * 1024];
    for (size_t row = slice.first; ok && row < slice.end; ++row) {
        filterAt(row);
        slice.checksum = adler32(slice.checksum, filtered.data(), uInt(filtered.size()));
        slice.filteredBytes += filtered.size();
        const bool lastRow = row + 1 == slice.end;
        stream.next_in = filtered.data();
        stream.avail_in = uInt(filtered.size());
        const int flush = !lastRow ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            status = deflate(&stream, flush);
            slice.deflated.append(reinterpret_cast<const char*>(out), qsizetype(sizeof out - stream.avail_out));
        } while (status == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
        ok = flush == Z_FINISH ? status == Z_STREAM_END : (status == Z_OK || status == Z_BUF_ERROR);
    }
    deflateEnd(&stream);
    slice.ok = ok;
}

} // namespace

std::vector<QByteArray> compressed(const std::vector<const unsigned char*>& rows, size_t rowBytes, size_t pixelBytes,
                                   bool adaptive, int level)
{
    if (rows.empty())
        return {};
    const size_t totalBytes = rows.size() * (rowBytes + 1);
    const size_t threads = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::clamp<size_t>(totalBytes / kLeastSliceBytes, 1, std::min(threads, rows.size()));
    std::vector<Slice> slices(count);
    for (size_t i = 0; i < count; ++i) {
        slices[i].first = rows.size() * i / count;
        slices[i].end = rows.size() * (i + 1) / count;
    }
    std::vector<std::thread> workers;
    for (size_t i = 1; i < count; ++i)
        workers.emplace_back([&, i] { compressSlice(rows, rowBytes, pixelBytes, adaptive, level, i + 1 == count, slices[i]); });
    compressSlice(rows, rowBytes, pixelBytes, adaptive, level, count == 1, slices[0]);
    for (std::thread& worker : workers)
        worker.join();

    // A zlib header naming a 32 KB window and the level's class, the slices, then the checksum
    // of all the filtered bytes.
    const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int header = 0x7800 | (levelClass << 6);
    std::vector<QByteArray> pieces{QByteArray(1, char(0x78)).append(char((header | (31 - header % 31)) & 0xff))};
    uLong checksum = 1;
    for (Slice& slice : slices) {
        if (!slice.ok)
            return {};
        pieces.push_back(std::move(slice.deflated));
        checksum = adler32_combine(checksum, slice.checksum, z_off_t(slice.filteredBytes));
    }
    QByteArray trailer;
    for (int shift = 24; shift >= 0; shift -= 8)
        trailer.append(char((checksum >> shift) & 0xff));
    pieces.push_back(trailer);
    return pieces;
}

} // namespace PngImageData
