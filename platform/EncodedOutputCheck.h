#pragma once
// What an encoder wrote, compared by its header with the pixels it was given, so an encoder that
// silently writes something else is caught before its file is placed.

#include <QByteArray>
#include <QString>
#include <vips/vips8>

// Why the bytes of the given output type do not hold the pixels (another size, or bands lost
// that the type keeps); empty when they do. An alpha band left out counts as lost unless
// `alphaOpaque` says it was opaque everywhere.
QString mismatchOfEncoded(const QByteArray& bytes, unsigned fileType, const vips::VImage& given, bool alphaOpaque);
