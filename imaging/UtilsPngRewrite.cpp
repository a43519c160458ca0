#include "UtilsPngRewrite.h"

#include "Image.h"
#include "ImagingFailure.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <unistd.h>
#include <vector>

namespace Utils {

namespace {

// Everything one rewrite owns. It lives outside the functions that call setjmp, so a long jump
// out of the library cannot leave it with stale values, and its destructor releases whatever
// was acquired on any path.
struct PngRewrite {
    FILE* source = nullptr;
    FILE* destination = nullptr;
    png_structp reader = nullptr;
    png_infop headInfo = nullptr;  // header and chunks before the image data
    png_infop tailInfo = nullptr;  // chunks after the image data
    png_structp writer = nullptr;
    png_bytep image = nullptr;
    png_bytepp rows = nullptr;

    ~PngRewrite()
    {
        if (writer)
            png_destroy_write_struct(&writer, nullptr);
        if (reader)
            png_destroy_read_struct(&reader, headInfo ? &headInfo : nullptr, tailInfo ? &tailInfo : nullptr);
        std::free(rows);
        std::free(image);
        if (destination)
            std::fclose(destination);
        if (source)
            std::fclose(source);
    }
};

bool startsWithPngSignature(FILE* file)
{
    png_byte header[32];
    const size_t read = std::fread(header, 1, sizeof header, file);
    return read >= 8 && png_sig_cmp(header, 0, read) == 0;
}

bool readWholeImage(PngRewrite* r)
{
    r->reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!r->reader)
        return false;
    r->headInfo = png_create_info_struct(r->reader);
    r->tailInfo = png_create_info_struct(r->reader);
    if (!r->headInfo || !r->tailInfo)
        return false;
    if (setjmp(png_jmpbuf(r->reader)))
        return false;
    // Chunks the library does not know are read too, not only the ones it stores by default.
    png_set_keep_unknown_chunks(r->reader, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    png_init_io(r->reader, r->source);
    png_read_info(r->reader, r->headInfo);
    const png_uint_32 width = png_get_image_width(r->reader, r->headInfo);
    const png_uint_32 height = png_get_image_height(r->reader, r->headInfo);
    // The whole image is held at once, so a header claiming billions of pixels is refused first.
    if (!isWithinPixelLimit(width, height)) {
        reportImagingFailure("Rewriting PNG", "the image is larger than the pixel limit");
        return false;
    }
    const size_t rowBytes = png_get_rowbytes(r->reader, r->headInfo);
    r->image = static_cast<png_bytep>(std::malloc(rowBytes * height));
    r->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (!r->image || !r->rows)
        return false;
    for (png_uint_32 i = 0; i < height; ++i)
        r->rows[i] = r->image + size_t(i) * rowBytes;
    png_read_image(r->reader, r->rows);
    png_read_end(r->reader, r->tailInfo);
    return true;
}

// Counts the bytes a trial encoding would write, writing none.
void countBytes(png_structp writer, png_bytep, size_t length)
{
    *static_cast<size_t*>(png_get_io_ptr(writer)) += length;
}

void flushNothing(png_structp) {}

// Everything one trial encoding owns; see PngRewrite for why it lives outside the function.
struct TrialEncoding {
    png_structp writer = nullptr;
    png_infop info = nullptr;
    ~TrialEncoding()
    {
        if (writer)
            png_destroy_write_struct(&writer, info ? &info : nullptr);
    }
};

// The size of the rows encoded at the level with the filters, header included; 0 on failure.
size_t trialSize(TrialEncoding* t, const PngRewrite& r, std::vector<png_bytep>& rows, int level, int filters)
{
    t->writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!t->writer)
        return 0;
    t->info = png_create_info_struct(t->writer);
    size_t size = 0;
    if (!t->info || setjmp(png_jmpbuf(t->writer)))
        return 0;
    png_set_write_fn(t->writer, &size, countBytes, flushNothing);
    png_set_IHDR(t->writer, t->info, png_get_image_width(r.reader, r.headInfo), png_uint_32(rows.size()),
                 png_get_bit_depth(r.reader, r.headInfo), png_get_color_type(r.reader, r.headInfo), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_colorp palette = nullptr;
    int colours = 0;
    if (png_get_PLTE(r.reader, r.headInfo, &palette, &colours) & PNG_INFO_PLTE)
        png_set_PLTE(t->writer, t->info, palette, colours);
    png_set_compression_level(t->writer, level);
    png_set_filter(t->writer, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(t->writer, t->info);
    png_write_rows(t->writer, rows.data(), png_uint_32(rows.size()));
    png_write_end(t->writer, nullptr);
    return size;
}

// The row filters that compress this image best at the level: none, or each row's own choice
// among all five. The library's habit of letting every row choose suits photographs, but on
// flat screen pixels it costs up to a third more than no filter, so the two are tried on
// strips spread over the image. No filter must win there by a clear margin, as a sample close
// to even says little of the whole image, and then the library's habit is kept.
int bestFilters(const PngRewrite& r, int level)
{
    // Without compression every filter stores the same number of bytes; none is the quickest.
    if (level == 0)
        return PNG_FILTER_NONE;
    const png_uint_32 height = png_get_image_height(r.reader, r.headInfo);
    constexpr png_uint_32 kStrips = 8;
    constexpr png_uint_32 kStripRows = 16;
    std::vector<png_bytep> sample;
    for (png_uint_32 strip = 0; strip < kStrips; ++strip) {
        const png_uint_32 top = height <= kStrips * kStripRows ? strip * kStripRows : strip * (height / kStrips);
        for (png_uint_32 row = top; row < std::min(height, top + kStripRows); ++row)
            sample.push_back(r.rows[row]);
    }
    if (sample.empty())
        return PNG_ALL_FILTERS;
    TrialEncoding unfiltered;
    TrialEncoding adaptive;
    const size_t none = trialSize(&unfiltered, r, sample, level, PNG_FILTER_NONE);
    const size_t all = trialSize(&adaptive, r, sample, level, PNG_ALL_FILTERS);
    return none > 0 && all > 0 && none < all / 100 * 97 ? PNG_FILTER_NONE : PNG_ALL_FILTERS;
}

bool writeWholeImage(PngRewrite* r, int level)
{
    const int filters = bestFilters(*r, level);
    r->writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!r->writer)
        return false;
    if (setjmp(png_jmpbuf(r->writer)))
        return false;
    // Unknown chunks are copied only when marked safe to copy: the others may describe the image
    // data just recompressed, and would lie about it.
    for (png_infop info : {r->headInfo, r->tailInfo}) {
        png_unknown_chunkp chunks = nullptr;
        const int count = png_get_unknown_chunks(r->reader, info, &chunks);
        for (int i = 0; i < count; ++i)
            if (!(chunks[i].name[3] & 0x20))
                png_set_keep_unknown_chunks(r->writer, PNG_HANDLE_CHUNK_NEVER, chunks[i].name, 1);
    }
    png_init_io(r->writer, r->destination);
    png_set_compression_level(r->writer, level);
    png_set_filter(r->writer, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(r->writer, r->headInfo);
    png_write_image(r->writer, r->rows);
    png_write_end(r->writer, r->tailInfo);
    return true;
}

} // namespace

int zlibLevelForCompressionFactor(float comprFactor)
{
    if (std::isnan(comprFactor) || comprFactor >= 1.0f)
        return 9;
    if (comprFactor < 0.0f)
        return 0;
    return int(comprFactor * 9.0f);
}

bool changePngCompression_destination_comprFactor(const QString& sourcePath, const QString& destinationPath,
                                                  float comprFactor)
{
    const int level = zlibLevelForCompressionFactor(comprFactor);
    PngRewrite rewrite;
    rewrite.source = std::fopen(sourcePath.toUtf8().constData(), "rb");
    if (!rewrite.source || !startsWithPngSignature(rewrite.source) || std::fseek(rewrite.source, 0, SEEK_SET) != 0)
        return false;
    if (!readWholeImage(&rewrite))
        return false;

    // The new file takes the destination's place only when whole, so even a rewrite onto the
    // source's own path cannot lose it.
    QSaveFile output(destinationPath);
    if (!output.open(QIODevice::WriteOnly))
        return false;
    const int descriptor = dup(output.handle());
    if (descriptor < 0)
        return false;
    rewrite.destination = fdopen(descriptor, "wb");
    if (!rewrite.destination) {
        close(descriptor);
        return false;
    }
    if (!writeWholeImage(&rewrite, level))
        return false;
    const bool flushed = std::fclose(rewrite.destination) == 0;
    rewrite.destination = nullptr;
    return flushed && output.commit();
}

} // namespace Utils
