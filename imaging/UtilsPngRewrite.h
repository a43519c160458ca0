#pragma once
// Rewrites a PNG file at a chosen zlib level: same pixels, same header, same chunks.

#include <QByteArray>
#include <QString>

namespace Utils {

// 9 for a factor of 1 or more (or not a number), 0 below 0, else trunc(factor × 9).
int zlibLevelForCompressionFactor(float comprFactor);

// Decodes the source PNG and encodes it again to the destination at the factor's zlib level.
// The destination is replaced only once it is whole, so a failure leaves it (and a source at
// the same path) as it was. False for a source that is not a readable PNG or an unwritable
// destination.
// The same rewrite as bytes; empty for a source that is not a readable PNG.
QByteArray pngWithCompression(const QString& sourcePath, float comprFactor);
bool changePngCompression_destination_comprFactor(const QString& sourcePath, const QString& destinationPath,
                                                  float comprFactor);

} // namespace Utils
