#pragma once
// The image data of a PNG (what its IDAT chunks hold): rows filtered and deflated into one zlib
// stream, in pieces on all cores, each piece started as soon as its rows are in.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "PngRowFilter.h"

#include <QByteArray>

namespace PngImageData {

// Whether the rows compress smaller at the level when each is led by its own filter than with
// none, tried on up to `strips` (a power of two) short strips spread over them. Letting every
// row choose suits photographs, but on flat screen pixels it costs up to a third more than no
// filter.
bool rowsChooseTheirFilters(const std::vector<const unsigned char*>& rows, RowFormat format, int level, int strips);

// Takes the rows of an image one after another and deflates them at the level in pieces of a
// megabyte or more on all cores, each piece with the filters a trial on its own rows favours,
// so a screenshot with a photograph in it gets filters on the photograph's rows alone. Only
// the rows of the pieces in work are held: the reader waits while enough are queued.
class Encoder {
public:
    Encoder(size_t height, RowFormat format, int level);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Where row `index` is to be put, once every row before it is; null without memory for it.
    unsigned char* rowToFill(size_t index);
    // Once every row is put: the zlib stream, handed to `put` piece by piece in order as the
    // pieces are done. False when a piece could not be compressed.
    bool writeTo(const std::function<void(const char*, size_t)>& put);

private:
    struct Piece {
        size_t first = 0;  // rows [first, end)
        size_t end = 0;
        std::unique_ptr<unsigned char[]> rows;
        int adaptive = -1;  // unknown until the piece's sample is tried
        bool done = false;
        bool ok = false;
        QByteArray deflated;
        unsigned long checksum = 1;
        size_t filteredBytes = 0;
    };

    void work();
    void compress(size_t index);
    void releaseRowsNoLongerNeeded(size_t index);

    const RowFormat format;
    const int level;
    std::vector<Piece> pieces;
    std::vector<const unsigned char*> rows;
    std::mutex mutex;
    std::condition_variable changed;
    size_t filled = 0;      // rows put so far
    size_t next = 0;        // the next piece to be taken up
    size_t heldPieces = 0;  // pieces whose rows are held
    size_t mostHeldPieces = 0;
    std::atomic<bool> stopping = false;
    std::vector<std::thread> workers;
};

} // namespace PngImageData
