// Loads an image and makes the editor's screen picture of it (at most 4096 pixels a side).
// Usage: pixels_screen_picture INPUT

#include "ImagePicture.h"
#include "ImagingRuntime.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s INPUT\n", argv[0]);
        return 2;
    }
    startImagingRuntime(argv[0]);
    const auto image = Image::fromFile(QString::fromUtf8(argv[1]));
    return image && !screenPictureOf(*image, 4096).isNull() ? 0 : 1;
}
