#pragma once
// What one read of an image file's header tells a batch run, carried through it so the file is
// not opened again to measure, type, name or decode it; and how its pixels become output bytes.

#include "Geometry.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vips/vips8>

namespace BatchSource {

struct Source {
    QString path;
    // The file, opened once, that its pixels are read from as often as needed; nothing for a
    // format the library reads by name only, whose file is then opened by name for each read.
    std::optional<vips::VSource> file;
    vips::VImage header;          // the file read for one pass, no pixel decoded yet
    Size size;                    // upright pixels
    double dpi = 72;
    bool nonSrgbProfile = false;  // its colours need a transform to become sRGB
    unsigned fileType = 0;        // the type its outputs are written in: its own, where Tavrik writes it
    QString outputName;           // the name its outputs ask for, telling that type
};

// The file's header; nothing, the reason logged, when it holds no image Tavrik can read.
std::optional<Source> read(const QString& path);

// The source's pixels upright, decoded as they are read (the file read from its start, so this
// can be called once per output); a truncated or damaged file fails where it is read. Throws the
// library's error.
vips::VImage uprightPixels(const Source& source);

// The pixels as outputs keep them: sRGB, or grey where they are grey, 16 bits per band where they
// have them. An untagged image is taken as sRGB and an sRGB profile needs nothing, so their
// colours pass untouched; only a profile other than sRGB is converted. `convertProfile` is false
// where a step before has done so.
vips::VImage inSrgb(vips::VImage pixels, bool convertProfile);

// The pixels in the source's output type, recording the source's resolution; empty when they
// cannot be made, with the encoder's reason in `failure` where the encoder was at fault.
// Batch resize and crop take no compression factor, so a JPEG or WebP gets quality 90, as the
// editor's own-format save does: at 100 a resized copy came out larger than its source.
QByteArray encode(const Source& source, const vips::VImage& pixels, QString* failure = nullptr);
// The same in the file type and at the compression factor asked for (0 smallest, 1 best).
QByteArray encodeAs(const Source& source, const vips::VImage& pixels, unsigned fileType, float compressionFactor,
                    QString* failure = nullptr);

} // namespace BatchSource
