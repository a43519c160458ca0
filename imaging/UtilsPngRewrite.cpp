#include "UtilsPngRewrite.h"

#include "Image.h"
#include "ImagingFailure.h"
#include "PngImageData.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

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

std::vector<const unsigned char*> rowsOf(const PngRewrite& r, png_uint_32 first, png_uint_32 end)
{
    return {r.rows + first, r.rows + end};
}

size_t rowBytesOf(const PngRewrite& r)
{
    return png_get_rowbytes(r.reader, r.headInfo);
}

size_t pixelBytesOf(const PngRewrite& r)
{
    return std::max(1, png_get_bit_depth(r.reader, r.headInfo) * png_get_channels(r.reader, r.headInfo) / 8);
}

// Whether every row should choose its own filter among all five (else none) at the level.
// Letting every row choose suits photographs, but on flat screen pixels it costs up to a third
// more than no filter, so the two are tried on strips spread over the image. No filter must win
// there by a clear margin, as a sample close to even says little of the whole image.
bool rowsChooseTheirFilters(const PngRewrite& r, int level)
{
    // Without compression every filter stores the same number of bytes; none is the quickest.
    if (level == 0)
        return false;
    const png_uint_32 height = png_get_image_height(r.reader, r.headInfo);
    constexpr png_uint_32 kStrips = 8;
    constexpr png_uint_32 kStripRows = 16;
    std::vector<const unsigned char*> sample;
    for (png_uint_32 strip = 0; strip < kStrips; ++strip) {
        const png_uint_32 top = height <= kStrips * kStripRows ? strip * kStripRows : strip * (height / kStrips);
        const std::vector<const unsigned char*> rows = rowsOf(r, std::min(height, top), std::min(height, top + kStripRows));
        sample.insert(sample.end(), rows.begin(), rows.end());
    }
    const auto sizeOf = [](const std::vector<QByteArray>& pieces) {
        qsizetype size = 0;
        for (const QByteArray& piece : pieces)
            size += piece.size();
        return size;
    };
    const qsizetype none = sizeOf(PngImageData::compressed(sample, rowBytesOf(r), pixelBytesOf(r), false, level));
    const qsizetype all = sizeOf(PngImageData::compressed(sample, rowBytesOf(r), pixelBytesOf(r), true, level));
    return !(none > 0 && all > 0 && none < all / 100 * 97);
}

// Passes what the encoding library writes on to the file, except its image data chunks, in
// whose place the image data compressed beforehand goes.
struct ImageDataSwap {
    FILE* file = nullptr;
    QByteArray* bytes = nullptr;  // written here instead of the file when given
    std::vector<QByteArray> imageData;
    bool failed = false;
    qsizetype signatureLeft = 8;
    unsigned char header[8];
    qsizetype headerRead = 0;
    qsizetype dataLeft = 0;
    qsizetype checksumLeft = 0;
    bool inImageData = false;
    bool imageDataWritten = false;

    void put(const void* bytes, size_t length)
    {
        if (this->bytes)
            this->bytes->append(static_cast<const char*>(bytes), qsizetype(length));
        else if (!failed && std::fwrite(bytes, 1, length, file) != length)
            failed = true;
    }

    void putImageData()
    {
        constexpr qsizetype kChunk = 256 * 1024;
        for (const QByteArray& piece : imageData)
            for (qsizetype at = 0; at < piece.size(); at += kChunk)
                putChunk(piece.mid(at, kChunk));
    }

    void putChunk(const QByteArray& data)
    {
        const QByteArray typed = "IDAT" + data;
        unsigned char length[4];
        unsigned char checksum[4];
        png_save_uint_32(length, png_uint_32(data.size()));
        png_save_uint_32(checksum, png_uint_32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
        put(length, 4);
        put(typed.constData(), size_t(typed.size()));
        put(checksum, 4);
    }

    void take(const unsigned char* bytes, size_t length)
    {
        while (length > 0) {
            size_t used = 0;
            if (signatureLeft > 0) {
                used = std::min<size_t>(length, size_t(signatureLeft));
                put(bytes, used);
                signatureLeft -= qsizetype(used);
            } else if (headerRead < 8) {
                used = std::min<size_t>(length, size_t(8 - headerRead));
                std::copy(bytes, bytes + used, header + headerRead);
                headerRead += qsizetype(used);
                if (headerRead == 8) {
                    dataLeft = png_get_uint_32(header);
                    checksumLeft = 4;
                    inImageData = std::equal(header + 4, header + 8, "IDAT");
                    if (!inImageData)
                        put(header, 8);
                    else if (!imageDataWritten)
                        putImageData();
                    imageDataWritten = imageDataWritten || inImageData;
                }
            } else {
                qsizetype& left = dataLeft > 0 ? dataLeft : checksumLeft;
                used = std::min<size_t>(length, size_t(left));
                if (!inImageData)
                    put(bytes, used);
                left -= qsizetype(used);
                if (dataLeft == 0 && checksumLeft == 0)
                    headerRead = 0;
            }
            bytes += used;
            length -= used;
        }
    }
};

void swapImageData(png_structp writer, png_bytep bytes, size_t length)
{
    static_cast<ImageDataSwap*>(png_get_io_ptr(writer))->take(bytes, length);
}

void flushFile(png_structp writer)
{
    if (FILE* file = static_cast<ImageDataSwap*>(png_get_io_ptr(writer))->file)
        std::fflush(file);
}

void appendToBytes(png_structp writer, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// Into the destination file, or into the swap's bytes when it has them.
bool writeWholeImage(PngRewrite* r, int level, ImageDataSwap* swap)
{
    const bool adaptive = rowsChooseTheirFilters(*r, level);
    const png_uint_32 height = png_get_image_height(r->reader, r->headInfo);
    // Rows stored without interlace are compressed here, on all cores; the encoding library
    // then writes everything else, its own image data (uncompressed, so quick) being swapped
    // for them. Interlaced rows are left to the library whole.
    const bool interlaced = png_get_interlace_type(r->reader, r->headInfo) != PNG_INTERLACE_NONE;
    if (!interlaced) {
        swap->imageData = PngImageData::compressed(rowsOf(*r, 0, height), rowBytesOf(*r), pixelBytesOf(*r), adaptive, level);
        if (swap->imageData.empty())
            return false;
    }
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
    if (interlaced) {
        if (swap->bytes)
            png_set_write_fn(r->writer, swap->bytes, appendToBytes, nullptr);
        else
            png_init_io(r->writer, r->destination);
        png_set_compression_level(r->writer, level);
        png_set_filter(r->writer, PNG_FILTER_TYPE_BASE, adaptive ? PNG_ALL_FILTERS : PNG_FILTER_NONE);
    } else {
        swap->file = r->destination;
        png_set_write_fn(r->writer, swap, swapImageData, flushFile);
        png_set_compression_level(r->writer, 0);
        png_set_filter(r->writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(r->writer, r->headInfo);
    png_write_image(r->writer, r->rows);
    png_write_end(r->writer, r->tailInfo);
    return !swap->failed;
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

namespace {

bool readSource(PngRewrite* rewrite, const QString& sourcePath)
{
    rewrite->source = std::fopen(sourcePath.toUtf8().constData(), "rb");
    return rewrite->source && startsWithPngSignature(rewrite->source) && std::fseek(rewrite->source, 0, SEEK_SET) == 0
           && readWholeImage(rewrite);
}

} // namespace

QByteArray pngWithCompression(const QString& sourcePath, float comprFactor)
{
    PngRewrite rewrite;
    QByteArray bytes;
    ImageDataSwap swap;
    swap.bytes = &bytes;
    if (!readSource(&rewrite, sourcePath) || !writeWholeImage(&rewrite, zlibLevelForCompressionFactor(comprFactor), &swap))
        return {};
    return bytes;
}

bool changePngCompression_destination_comprFactor(const QString& sourcePath, const QString& destinationPath,
                                                  float comprFactor)
{
    const int level = zlibLevelForCompressionFactor(comprFactor);
    PngRewrite rewrite;
    if (!readSource(&rewrite, sourcePath))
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
    ImageDataSwap swap;
    if (!writeWholeImage(&rewrite, level, &swap))
        return false;
    const bool flushed = std::fclose(rewrite.destination) == 0;
    rewrite.destination = nullptr;
    return flushed && output.commit();
}

} // namespace Utils
