// Rewrites a PNG at a zlib level the way the batch window's PNG compression does.
// Usage: pixels_png_rewrite INPUT.png OUTPUT.png LEVEL   (LEVEL 0 to 9)

#include "ImagingRuntime.h"
#include "UtilsPngRewrite.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s INPUT.png OUTPUT.png LEVEL\n", argv[0]);
        return 2;
    }
    startImagingRuntime(argv[0]);
    // The factor whose level is LEVEL: the middle of that level's ninth.
    const float factor = (float(std::atoi(argv[3])) + 0.5f) / 9.0f;
    return Utils::changePngCompression_destination_comprFactor(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]), factor)
               ? 0
               : 1;
}
