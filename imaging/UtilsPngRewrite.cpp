#include "UtilsPngRewrite.h"

#include "Image.h"
#include "ImagingFailure.h"
#include "PngImageData.h"
#include "RegularFile.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
    png_infop writerInfo = nullptr;  // of a writer that writes only the chunks after the image data
    // Interlaced rows, held whole for the encoding library to write.
    png_bytep image = nullptr;
    png_bytepp rows = nullptr;
    // Rows without interlace, compressed here while the rest of them are read.
    std::optional<PngImageData::Encoder> encoder;

    void closeWriter()
    {
        if (writer)
            png_destroy_write_struct(&writer, writerInfo ? &writerInfo : nullptr);
    }

    ~PngRewrite()
    {
        encoder.reset();
        closeWriter();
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

PngImageData::RowFormat rowFormatOf(const PngRewrite& r)
{
    const int bitsPerPixel = png_get_bit_depth(r.reader, r.headInfo) * png_get_channels(r.reader, r.headInfo);
    return {png_get_rowbytes(r.reader, r.headInfo), size_t(std::max(1, bitsPerPixel / 8))};
}

bool isInterlaced(const PngRewrite& r)
{
    return png_get_interlace_type(r.reader, r.headInfo) != PNG_INTERLACE_NONE;
}

// Rows without interlace go to the encoder one by one as they are decoded, to be compressed at
// the level while the rest are read.
bool readImage(PngRewrite* r, int level)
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
    // A header claiming billions of pixels is refused before any of them is held.
    if (!isWithinPixelLimit(width, height)) {
        reportImagingFailure("Rewriting PNG", "the image is larger than the pixel limit");
        return false;
    }
    const size_t rowBytes = png_get_rowbytes(r->reader, r->headInfo);
    if (isInterlaced(*r)) {
        r->image = static_cast<png_bytep>(std::malloc(rowBytes * height));
        r->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
        if (!r->image || !r->rows)
            return false;
        for (png_uint_32 i = 0; i < height; ++i)
            r->rows[i] = r->image + size_t(i) * rowBytes;
        png_read_image(r->reader, r->rows);
    } else {
        r->encoder.emplace(height, rowFormatOf(*r), level);
        png_start_read_image(r->reader);
        for (png_uint_32 i = 0; i < height; ++i) {
            unsigned char* row = r->encoder->rowToFill(i);
            if (!row)
                return false;
            png_read_row(r->reader, row, nullptr);
        }
    }
    png_read_end(r->reader, r->tailInfo);
    return true;
}

// Where the rewritten file goes: the destination file, or bytes. What the encoding library
// writes passes through whole, or only from the chunks after its image data on.
struct Output {
    FILE* file = nullptr;
    QByteArray* bytes = nullptr;  // written here instead of the file when given
    bool failed = false;
    bool onlyAfterImageData = false;
    qsizetype signatureLeft = 8;
    unsigned char header[8];
    qsizetype headerRead = 0;
    qsizetype dataLeft = 0;
    qsizetype checksumLeft = 0;
    bool dropped = false;
    QByteArray chunkData;

    static constexpr qsizetype kChunkBytes = 256 * 1024;

    void put(const void* data, size_t length)
    {
        if (bytes)
            bytes->append(static_cast<const char*>(data), qsizetype(length));
        else if (!failed && std::fwrite(data, 1, length, file) != length)
            failed = true;
    }

    // The encoder's image data, in chunks as it comes.
    void putImageData(PngImageData::Encoder& encoder)
    {
        chunkData.reserve(kChunkBytes);
        const bool whole = encoder.writeTo([this](const char* data, size_t length) {
            while (length > 0) {
                const size_t used = std::min(length, size_t(kChunkBytes - chunkData.size()));
                chunkData.append(data, qsizetype(used));
                if (chunkData.size() == kChunkBytes)
                    putImageDataChunk();
                data += used;
                length -= used;
            }
        });
        if (!chunkData.isEmpty())
            putImageDataChunk();
        failed = failed || !whole;
    }

    void putImageDataChunk()
    {
        unsigned char length[4];
        unsigned char checksum[4];
        png_save_uint_32(length, png_uint_32(chunkData.size()));
        const uLong typeChecksum = crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4);
        png_save_uint_32(checksum, png_uint_32(crc32(typeChecksum, reinterpret_cast<const Bytef*>(chunkData.constData()), uInt(chunkData.size()))));
        put(length, 4);
        put("IDAT", 4);
        put(chunkData.constData(), size_t(chunkData.size()));
        put(checksum, 4);
        chunkData.clear();
    }

    // From the encoding library.
    void take(const unsigned char* data, size_t length)
    {
        if (!onlyAfterImageData) {
            put(data, length);
            return;
        }
        // The signature, the header and the image data chunks are left out.
        while (length > 0) {
            size_t used = 0;
            if (signatureLeft > 0) {
                used = std::min<size_t>(length, size_t(signatureLeft));
                signatureLeft -= qsizetype(used);
            } else if (headerRead < 8) {
                used = std::min<size_t>(length, size_t(8 - headerRead));
                std::copy(data, data + used, header + headerRead);
                headerRead += qsizetype(used);
                if (headerRead == 8) {
                    dataLeft = png_get_uint_32(header);
                    checksumLeft = 4;
                    dropped = std::equal(header + 4, header + 8, "IHDR") || std::equal(header + 4, header + 8, "IDAT");
                    if (!dropped)
                        put(header, 8);
                }
            } else {
                qsizetype& left = dataLeft > 0 ? dataLeft : checksumLeft;
                used = std::min<size_t>(length, size_t(left));
                if (!dropped)
                    put(data, used);
                left -= qsizetype(used);
                if (dataLeft == 0 && checksumLeft == 0)
                    headerRead = 0;
            }
            data += used;
            length -= used;
        }
    }
};

void writeToOutput(png_structp writer, png_bytep data, size_t length)
{
    static_cast<Output*>(png_get_io_ptr(writer))->take(data, length);
}

void flushOutput(png_structp writer)
{
    if (FILE* file = static_cast<Output*>(png_get_io_ptr(writer))->file)
        std::fflush(file);
}

// A new writer into the output. Unknown chunks are copied only when marked safe to copy: the
// others may describe the image data just recompressed, and would lie about it.
bool openWriter(PngRewrite* r, Output* output)
{
    r->closeWriter();
    r->writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!r->writer)
        return false;
    png_set_write_fn(r->writer, output, writeToOutput, flushOutput);
    for (png_infop info : {r->headInfo, r->tailInfo}) {
        png_unknown_chunkp chunks = nullptr;
        const int count = png_get_unknown_chunks(r->reader, info, &chunks);
        for (int i = 0; i < count; ++i)
            if (!(chunks[i].name[3] & 0x20))
                png_set_keep_unknown_chunks(r->writer, PNG_HANDLE_CHUNK_NEVER, chunks[i].name, 1);
    }
    return true;
}

// Interlaced rows are left to the library whole, with the filters a trial on strips of the
// image favours.
bool writeInterlaced(PngRewrite* r, int level, Output* output)
{
    const png_uint_32 height = png_get_image_height(r->reader, r->headInfo);
    const bool adaptive = PngImageData::rowsChooseTheirFilters({r->rows, r->rows + height}, rowFormatOf(*r), level, 16);
    if (!openWriter(r, output))
        return false;
    if (setjmp(png_jmpbuf(r->writer)))
        return false;
    png_set_compression_level(r->writer, level);
    png_set_filter(r->writer, PNG_FILTER_TYPE_BASE, adaptive ? PNG_ALL_FILTERS : PNG_FILTER_NONE);
    png_write_info(r->writer, r->headInfo);
    png_write_image(r->writer, r->rows);
    png_write_end(r->writer, r->tailInfo);
    return true;
}

// The signature, the header and the chunks before the image data, as the library writes them.
bool writeHead(PngRewrite* r, Output* output)
{
    if (!openWriter(r, output))
        return false;
    if (setjmp(png_jmpbuf(r->writer)))
        return false;
    png_write_info(r->writer, r->headInfo);
    return true;
}

// The chunks after the image data, as the library writes them at the end of an image: here one
// of a single pixel, whose own signature, header and image data are left out.
bool writeTail(PngRewrite* r, Output* output)
{
    output->onlyAfterImageData = true;
    if (!openWriter(r, output))
        return false;
    r->writerInfo = png_create_info_struct(r->writer);
    if (!r->writerInfo)
        return false;
    if (setjmp(png_jmpbuf(r->writer)))
        return false;
    png_set_IHDR(r->writer, r->writerInfo, 1, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(r->writer, r->writerInfo);
    png_byte pixel = 0;
    png_write_row(r->writer, &pixel);
    png_write_end(r->writer, r->tailInfo);
    return true;
}

// Into the output: rows without interlace as the encoder compressed them, between the chunks
// the library writes before and after them.
bool writeImage(PngRewrite* r, int level, Output* output)
{
    const bool written = isInterlaced(*r)
                             ? writeInterlaced(r, level, output)
                             : writeHead(r, output) && (output->putImageData(*r->encoder), writeTail(r, output));
    return written && !output->failed;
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

bool readSource(PngRewrite* rewrite, const QString& sourcePath, int level)
{
    const int descriptor = openRegularFile(sourcePath.toUtf8().constData());
    rewrite->source = descriptor < 0 ? nullptr : ::fdopen(descriptor, "rb");
    if (descriptor >= 0 && !rewrite->source)
        ::close(descriptor);
    return rewrite->source && startsWithPngSignature(rewrite->source) && std::fseek(rewrite->source, 0, SEEK_SET) == 0
           && readImage(rewrite, level);
}

} // namespace

QByteArray pngWithCompression(const QString& sourcePath, float comprFactor)
{
    const int level = zlibLevelForCompressionFactor(comprFactor);
    PngRewrite rewrite;
    QByteArray bytes;
    Output output;
    output.bytes = &bytes;
    if (!readSource(&rewrite, sourcePath, level) || !writeImage(&rewrite, level, &output))
        return {};
    return bytes;
}

bool changePngCompression_destination_comprFactor(const QString& sourcePath, const QString& destinationPath,
                                                  float comprFactor)
{
    const int level = zlibLevelForCompressionFactor(comprFactor);
    PngRewrite rewrite;
    if (!readSource(&rewrite, sourcePath, level))
        return false;

    // The new file takes the destination's place only when whole, so even a rewrite onto the
    // source's own path cannot lose it.
    QSaveFile file(destinationPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int descriptor = dup(file.handle());
    if (descriptor < 0)
        return false;
    rewrite.destination = fdopen(descriptor, "wb");
    if (!rewrite.destination) {
        close(descriptor);
        return false;
    }
    Output output;
    output.file = rewrite.destination;
    if (!writeImage(&rewrite, level, &output))
        return false;
    const bool flushed = std::fclose(rewrite.destination) == 0;
    rewrite.destination = nullptr;
    return flushed && file.commit();
}

} // namespace Utils
