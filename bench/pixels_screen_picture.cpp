// Loads an image and makes the editor's screen picture of it (at most 4096 pixels a side), then
// prints the seconds that took: from opening the file to the picture in memory, the pixel
// library's start-up left out, as Tavrik pays it once when it starts.
// Usage: pixels_screen_picture INPUT

#include "ImagePicture.h"
#include "ImagingRuntime.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s INPUT\n", argv[0]);
        return 2;
    }
    startImagingRuntime(argv[0]);
    QElapsedTimer timer;
    timer.start();
    const auto image = Image::fromFile(QString::fromUtf8(argv[1]));
    if (!image || screenPictureOf(*image, 4096).isNull())
        return 1;
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    return 0;
}
