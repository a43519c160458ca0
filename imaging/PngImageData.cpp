#include "PngImageData.h"

#include "PngRowFilter.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <zlib.h>

namespace PngImageData {

namespace {

// Pieces smaller than this are not worth a thread of their own.
constexpr size_t kLeastPieceBytes = 1024 * 1024;
// Each piece is primed with the filtered bytes just before it, so the join costs next to
// nothing: as much as deflate looks back.
constexpr size_t kWindowBytes = 32 * 1024;
// Rows in each strip of a filter trial, and the most strips tried in a piece.
constexpr size_t kStripRows = 2;
constexpr unsigned kMostStrips = 8;

struct Deflated {
    QByteArray bytes;
    uLong checksum = 1;  // of the filtered bytes
    size_t filteredBytes = 0;
    bool ok = false;
};

// Filters rows [first, end) of `rows` and deflates them as one raw deflate piece, after the
// `before` bytes the stream holds already. The piece ends the stream when `last`, else it ends
// on a byte boundary for the next piece to follow. Gives up when `stop` is set.
Deflated deflateRows(const std::vector<const unsigned char*>& rows, RowFormat format, size_t first, size_t end,
                     bool adaptive, int level, const std::vector<unsigned char>& before, bool last,
                     const std::atomic<bool>* stop = nullptr)
{
    Deflated result;
    z_stream stream{};
    // Filtered rows, photographs mostly, come out smaller with the most memory zlib offers: a
    // larger table to find matches in and longer blocks. Flat screen rows come out smaller
    // with its usual memory, whose shorter blocks follow their changes.
    const int memoryLevel = adaptive ? 9 : 8;
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, memoryLevel, adaptive ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK)
        return result;
    bool ok = before.empty() || deflateSetDictionary(&stream, before.data(), uInt(before.size())) == Z_OK;
    RowFilter filter(format);
    unsigned char out[64 * 1024];
    for (size_t row = first; ok && row < end; ++row) {
        const std::vector<unsigned char>& filtered = filter.filter(rows[row], row > 0 ? rows[row - 1] : nullptr, adaptive);
        result.checksum = adler32(result.checksum, filtered.data(), uInt(filtered.size()));
        result.filteredBytes += filtered.size();
        const bool lastRow = row + 1 == end;
        stream.next_in = const_cast<unsigned char*>(filtered.data());
        stream.avail_in = uInt(filtered.size());
        const int flush = !lastRow ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            status = deflate(&stream, flush);
            result.bytes.append(reinterpret_cast<const char*>(out), qsizetype(sizeof out - stream.avail_out));
        } while (status == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
        ok = flush == Z_FINISH ? status == Z_STREAM_END : (status == Z_OK || status == Z_BUF_ERROR);
        ok = ok && !(stop && *stop);
    }
    deflateEnd(&stream);
    result.ok = ok;
    return result;
}

// The filtered bytes of the rows before `end`, the last window's worth of them. Only rows from
// `heldFrom` on are held, and each is filtered against the one above it: the window starts
// after `heldFrom` unless that is the first row of the image.
std::vector<unsigned char> filteredWindow(const std::vector<const unsigned char*>& rows, RowFormat format, size_t heldFrom,
                                          size_t end, bool adaptive)
{
    const size_t rowsInWindow = (kWindowBytes + format.rowBytes) / (format.rowBytes + 1);
    RowFilter filter(format);
    std::vector<unsigned char> window;
    for (size_t row = std::max(heldFrom > 0 ? heldFrom + 1 : 0, end - std::min(end, rowsInWindow)); row < end; ++row) {
        const std::vector<unsigned char>& filtered = filter.filter(rows[row], row > 0 ? rows[row - 1] : nullptr, adaptive);
        window.insert(window.end(), filtered.begin(), filtered.end());
    }
    if (window.size() > kWindowBytes)
        window.erase(window.begin(), window.end() - kWindowBytes);
    return window;
}

// Position j of n (a power of two) in an order that spreads the first few over the whole span.
double spreadFraction(unsigned j, unsigned n)
{
    unsigned reversed = 0;
    for (unsigned bit = 1, mirror = n / 2; bit < n; bit <<= 1, mirror >>= 1)
        if (j & bit)
            reversed |= mirror;
    return (reversed + 0.5) / n;
}

// Whether rows [first, end) compress smaller with every row choosing its filter than with none,
// tried at the level on short strips spread over them, each deflated after the filtered bytes
// before it (of the rows held from `heldFrom` on) as in the real stream. Two strips do when the
// two ways differ by a fifth on rows that compress to more than a quarter, as photographs do;
// more are tried while they are close, or on flat rows, of which a strip says little. No
// filter must win by a hundredth, as a sample that close to even says little too.
bool filtersPayOff(const std::vector<const unsigned char*>& rows, RowFormat format, size_t heldFrom, size_t first,
                   size_t end, int level, unsigned mostStrips)
{
    // Without compression every filter stores the same number of bytes; none is the quickest.
    if (level == 0 || end <= first)
        return false;
    constexpr unsigned kLeastStrips = 2;
    const size_t count = end - first;
    const size_t stripRows = std::min(count, kStripRows);
    qsizetype none = 0;
    qsizetype all = 0;
    size_t tried = 0;  // bytes before compression
    for (unsigned strip = 0; strip < mostStrips; ++strip) {
        const size_t top = first + size_t(double(count - stripRows) * spreadFraction(strip, mostStrips));
        for (const bool adaptive : {false, true}) {
            const std::vector<unsigned char> before = filteredWindow(rows, format, heldFrom, top, adaptive);
            (adaptive ? all : none) += deflateRows(rows, format, top, top + stripRows, adaptive, level, before, true).bytes.size();
        }
        tried += 2 * stripRows * (format.rowBytes + 1);
        const bool dense = (none + all) * 4 > qsizetype(tried);
        if (strip + 1 >= kLeastStrips && dense && (none * 5 > all * 6 || all * 5 > none * 6))
            break;
    }
    return !(none * 100 < all * 99);
}

} // namespace

bool rowsChooseTheirFilters(const std::vector<const unsigned char*>& rows, RowFormat format, int level, int strips)
{
    return filtersPayOff(rows, format, 0, 0, rows.size(), level, unsigned(strips));
}

Encoder::Encoder(size_t height, RowFormat format, int level) : format(format), level(level), rows(height)
{
    const size_t totalBytes = height * (format.rowBytes + 1);
    const size_t threads = std::max(1u, std::thread::hardware_concurrency());
    // Enough pieces for every core to have a few, so a core that is busy elsewhere holds up
    // little, none smaller than a megabyte.
    const size_t count = std::clamp<size_t>(totalBytes / kLeastPieceBytes, 1, std::max<size_t>(1, std::min(4 * threads, height)));
    pieces.resize(count);
    for (size_t i = 0; i < count; ++i) {
        pieces[i].first = height * i / count;
        pieces[i].end = height * (i + 1) / count;
    }
    mostHeldPieces = 2 * threads + 2;
    for (size_t i = 0; i < std::min(threads, count); ++i)
        workers.emplace_back([this] { work(); });
}

Encoder::~Encoder()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

unsigned char* Encoder::rowToFill(size_t index)
{
    const auto piece = std::upper_bound(pieces.begin(), pieces.end(), index, [](size_t row, const Piece& p) { return row < p.end; });
    if (index >= rows.size() || piece == pieces.end())
        return nullptr;
    if (index == piece->first) {
        std::unique_lock lock(mutex);
        filled = index;
        changed.notify_all();
        changed.wait(lock, [&] { return heldPieces < mostHeldPieces || stopping; });
        piece->rows.reset(new (std::nothrow) unsigned char[(piece->end - piece->first) * format.rowBytes]);
        if (!piece->rows)
            return nullptr;
        ++heldPieces;
        for (size_t row = piece->first; row < piece->end; ++row)
            rows[row] = piece->rows.get() + (row - piece->first) * format.rowBytes;
    }
    return const_cast<unsigned char*>(rows[index]);
}

void Encoder::work()
{
    for (;;) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopping || next == pieces.size() || filled >= pieces[next].end; });
        if (stopping || next == pieces.size())
            return;
        const size_t index = next++;
        lock.unlock();
        compress(index);
    }
}

void Encoder::compress(size_t index)
{
    Piece& piece = pieces[index];
    // The rows of the piece before are still held, to be looked back into.
    const size_t heldFrom = index > 0 ? pieces[index - 1].first : 0;
    const bool adaptive = filtersPayOff(rows, format, heldFrom, piece.first, piece.end, level, kMostStrips);
    std::unique_lock lock(mutex);
    piece.adaptive = adaptive;
    changed.notify_all();
    // The bytes before the piece were filtered as the piece before chose.
    changed.wait(lock, [&] { return index == 0 || pieces[index - 1].adaptive >= 0 || stopping; });
    const bool adaptiveBefore = index > 0 && pieces[index - 1].adaptive == 1;
    lock.unlock();

    const std::vector<unsigned char> before =
        index == 0 ? std::vector<unsigned char>() : filteredWindow(rows, format, heldFrom, piece.first, adaptiveBefore);
    Deflated deflated = deflateRows(rows, format, piece.first, piece.end, adaptive, level, before, index + 1 == pieces.size(), &stopping);

    lock.lock();
    piece.deflated = std::move(deflated.bytes);
    piece.checksum = deflated.checksum;
    piece.filteredBytes = deflated.filteredBytes;
    piece.ok = deflated.ok;
    piece.done = true;
    releaseRowsNoLongerNeeded(index);
    lock.unlock();
    changed.notify_all();
}

// A piece's rows are needed until it is done and so is the next, which filters its first row
// against the last of them and looks back into them.
void Encoder::releaseRowsNoLongerNeeded(size_t index)
{
    for (size_t i = index > 0 ? index - 1 : 0; i <= index; ++i) {
        if (pieces[i].done && pieces[i].rows && (i + 1 == pieces.size() || pieces[i + 1].done)) {
            pieces[i].rows.reset();
            --heldPieces;
        }
    }
}

bool Encoder::writeTo(const std::function<void(const char*, size_t)>& put)
{
    {
        std::lock_guard lock(mutex);
        filled = rows.size();
    }
    changed.notify_all();
    // A zlib header naming a 32 KB window and the level's class, the pieces, then the checksum
    // of all the filtered bytes.
    const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int header = 0x7800 | (levelClass << 6);
    const char headerBytes[2] = {char(0x78), char((header | (31 - header % 31)) & 0xff)};
    put(headerBytes, 2);
    uLong checksum = 1;
    for (Piece& piece : pieces) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return piece.done; });
        const QByteArray deflated = std::move(piece.deflated);
        lock.unlock();
        if (!piece.ok)
            return false;
        put(deflated.constData(), size_t(deflated.size()));
        checksum = adler32_combine(checksum, piece.checksum, z_off_t(piece.filteredBytes));
    }
    char trailer[4];
    for (int i = 0; i < 4; ++i)
        trailer[i] = char((checksum >> (24 - 8 * i)) & 0xff);
    put(trailer, 4);
    return true;
}

} // namespace PngImageData
