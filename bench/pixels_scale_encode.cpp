// Loads an image, scales it to a width (keeping its aspect unless a height is given) and writes
// it as JPEG (quality 80) or PNG, the way the editor's resize and convert do.
// Usage: pixels_scale_encode INPUT OUTPUT.jpg|OUTPUT.png WIDTH [HEIGHT]

#include "BitmapEncoding.h"
#include "ImagingRuntime.h"
#include "UtilsRendering.h"

#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT.jpg|OUTPUT.png WIDTH [HEIGHT]\n", argv[0]);
        return 2;
    }
    startImagingRuntime(argv[0]);
    const auto image = Image::fromFile(QString::fromUtf8(argv[1]));
    if (!image)
        return 1;
    const Size pixels = image->pixelSize();
    const double width = std::atof(argv[3]);
    const double height = argc == 5 ? std::atof(argv[4]) : std::round(pixels.height * width / pixels.width);
    const auto scaled = Utils::scaleImage_toSize(image, {width, height});
    const QString output = QString::fromUtf8(argv[2]);
    const unsigned type = output.endsWith(".png") ? BitmapFileType::PNG : BitmapFileType::JPEG;
    const QByteArray bytes = Utils::convertImg_toType_compressedBy(scaled, type, 0.8f);
    return !bytes.isEmpty() && writeFileAtomically(output, bytes) ? 0 : 1;
}
