#include "UtilsPngRewrite.h"

#include "Image.h"
#include "ImagingFailure.h"

#include <QSaveFile>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <unistd.h>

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

void appendToBytes(png_structp writer, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(writer))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// Into the destination file, or into `bytes` when given.
bool writeWholeImage(PngRewrite* r, int level, QByteArray* bytes = nullptr)
{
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
    if (bytes)
        png_set_write_fn(r->writer, bytes, appendToBytes, nullptr);
    else
        png_init_io(r->writer, r->destination);
    png_set_compression_level(r->writer, level);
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
    if (!readSource(&rewrite, sourcePath) || !writeWholeImage(&rewrite, zlibLevelForCompressionFactor(comprFactor), &bytes))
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
    if (!writeWholeImage(&rewrite, level))
        return false;
    const bool flushed = std::fclose(rewrite.destination) == 0;
    rewrite.destination = nullptr;
    return flushed && output.commit();
}

} // namespace Utils
