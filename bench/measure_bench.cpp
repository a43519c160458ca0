// Measuring a 50-megapixel JPEG: the header read that the batch windows use, beside loading and
// decoding the whole image. The file is made once in a temporary folder.

#include "Image.h"
#include "ImagingRuntime.h"
#include "UtilsImageInfo.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

const QString& largeJpeg()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath("large.jpg");
        // 8660 × 5774 ≈ 50 megapixels of noise, so the decoder has real work.
        vips::VImage noise = vips::VImage::gaussnoise(8660, 5774, vips::VImage::option()->set("sigma", 60.0));
        noise.bandjoin({noise, noise}).cast(VIPS_FORMAT_UCHAR).write_to_file(file.toUtf8().constData());
        return file;
    }();
    return path;
}

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void HeaderRead(benchmark::State& state)
{
    const QString& path = largeJpeg();
    const double before = peakResidentMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Utils::imgDimenssionsWithImageIOFromPath(path));
    state.counters["peak_rss_growth_MB"] = peakResidentMegabytes() - before;
}

void WholeLoad(benchmark::State& state)
{
    const QString& path = largeJpeg();
    const double before = peakResidentMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Image::fromFile(path)->firstBitmap()->pixels().width());
    state.counters["peak_rss_growth_MB"] = peakResidentMegabytes() - before;
}

// The header read runs first, so its memory figure is not hidden by the whole load's peak.
BENCHMARK(HeaderRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    startImagingRuntime(argv[0]);
    benchmark::Initialize(&argc, argv);
    largeJpeg();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
