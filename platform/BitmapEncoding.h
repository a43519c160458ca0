#pragma once
// Bitmaps encoded into file bytes, and those bytes written safely to disk.

#include "Bitmap.h"

#include <QByteArray>
#include <QString>

// The numbers Tavrik uses for output file types.
namespace BitmapFileType {
enum : unsigned { TIFF = 0, BMP = 1, GIF = 2, JPEG = 3, PNG = 4, JPEG2000 = 5, WEBP = 6, HEIF = 7 };
}

// The bitmap as the bytes of a file of the given type, recording its resolution. The factor runs
// from 0 (smallest file) to 1 (best quality) and sets the quality of JPEG, JPEG 2000, WebP and
// HEIF (1 is lossless in all but JPEG); TIFF is LZW-compressed; GIF is reduced to a palette;
// JPEG, having no alpha, shows transparency as white. The file written is measured by its header
// against the pixels before it is answered. Empty for an unknown type or when encoding fails (a
// library built without the type's encoder, for one); when the encoder failed, or wrote something
// else than it was given, `failure` then says why (it stays empty when the pixels could not be read).
QByteArray encodeBitmap(const Bitmap& bitmap, unsigned fileType, float compressionFactor, QString* failure = nullptr);
// The same for sRGB or grey pixels of 8 or 16 bits per band (RGB16, GREY16), drawn at the point
// size, with an alpha band only where they may be translucent. PNG and TIFF keep 16 bits; the other
// types hold 8.
QByteArray encodePixels(const vips::VImage& pixels, Size pointSize, unsigned fileType, float compressionFactor,
                        QString* failure = nullptr);

// Writes through a temporary file in the same folder and a rename, so a failure never leaves a
// partial file or truncates an existing one.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
