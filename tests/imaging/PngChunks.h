#pragma once
// PNG files taken apart into chunks and put together again, so tests can add, remove or alter
// chunks and still write a file whose checksums hold.

#include <QByteArray>
#include <QList>
#include <QtEndian>

struct Chunk {
    QByteArray type;
    QByteArray data;
};

inline quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QList<Chunk> chunksOf(const QByteArray& png)
{
    QList<Chunk> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

inline QByteArray pngOf(const QList<Chunk>& chunks)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk& chunk : chunks) {
        const QByteArray typed = chunk.type + chunk.data;
        char length[4], crc[4];
        qToBigEndian<quint32>(quint32(chunk.data.size()), length);
        qToBigEndian<quint32>(crc32Of(typed), crc);
        png += QByteArray(length, 4) + typed + QByteArray(crc, 4);
    }
    return png;
}

// The PNG with its header claiming another pixel size; the image data stays as it was.
inline QByteArray withClaimedSize(const QByteArray& png, quint32 width, quint32 height)
{
    QList<Chunk> chunks = chunksOf(png);
    qToBigEndian<quint32>(width, chunks[0].data.data());
    qToBigEndian<quint32>(height, chunks[0].data.data() + 4);
    return pngOf(chunks);
}
