// Scales many images to a width and writes them as JPEG (quality 80) on several threads at once,
// the way the batch resize runs its files.
// Usage: pixels_threads THREADS OUTPUT_FOLDER WIDTH INPUT...

#include "BitmapEncoding.h"
#include "ImagingRuntime.h"
#include "UtilsRendering.h"

#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s THREADS OUTPUT_FOLDER WIDTH INPUT...\n", argv[0]);
        return 2;
    }
    startImagingRuntime(argv[0]);
    const int threads = std::atoi(argv[1]);
    const QString folder = QString::fromUtf8(argv[2]);
    const double width = std::atof(argv[3]);
    std::atomic<int> next{4};
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < argc; i = next++) {
                const QString input = QString::fromUtf8(argv[i]);
                const auto image = Image::fromFile(input);
                const Size pixels = image ? image->pixelSize() : Size{};
                const auto scaled = image ? Utils::scaleImage_toSize(image, {width, std::round(pixels.height * width / pixels.width)}) : nullptr;
                const QByteArray bytes = Utils::convertImg_toType_compressedBy(scaled, BitmapFileType::JPEG, 0.8f);
                if (bytes.isEmpty() || !writeFileAtomically(folder + "/" + QFileInfo(input).fileName(), bytes))
                    ++failures;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return failures == 0 ? 0 : 1;
}
