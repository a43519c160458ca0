// Scaling, encoding and the PNG rewrite on a generated 24-megapixel photo-like image.

#include "ImagingRuntime.h"
#include "UtilsPngRewrite.h"
#include "UtilsRendering.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vips/vips8>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString jpeg = dir.filePath("photo.jpg");
    QString png = dir.filePath("photo.png");
    std::shared_ptr<Image> image;

    Fixture()
    {
        // Smooth shapes with fine grain, so the encoders meet something like a photograph.
        using vips::VImage;
        const auto band = [](int cell, int seed) {
            return VImage::perlin(6000, 4000, VImage::option()->set("cell_size", cell)->set("seed", seed)) * 90 + 128;
        };
        const VImage grain = VImage::gaussnoise(6000, 4000, VImage::option()->set("sigma", 6.0)->set("mean", 0.0));
        const VImage photo = (VImage::bandjoin({band(400, 1), band(250, 2), band(600, 3)}) + grain).cast(VIPS_FORMAT_UCHAR);
        photo.write_to_file(jpeg.toUtf8().constData());
        photo.write_to_file(png.toUtf8().constData());
        image = Image::fromFile(jpeg);
        // Decoded now, as the editor's shown image is, so the steps below time the work on
        // pixels in memory; BM_LoadScaleEncodeJpeg times the path from the file.
        image->firstBitmap()->pixels();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_ScaleImageToSize(benchmark::State& state)
{
    const Size target{double(state.range(0)), std::round(state.range(0) * 4000.0 / 6000.0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(Utils::scaleImage_toSize(fixture().image, target));
}
BENCHMARK(BM_ScaleImageToSize)->Arg(1600)->Arg(4500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertImg(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Utils::convertImg_toType_compressedBy(fixture().image, unsigned(state.range(0)), 0.8f));
}
BENCHMARK(BM_ConvertImg)->Arg(3)->Arg(4)->ArgNames({"type"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangePngCompression(benchmark::State& state)
{
    const QString out = fixture().dir.filePath("rewritten.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Utils::changePngCompression_destination_comprFactor(fixture().png, out, float(state.range(0)) / 100));
}
BENCHMARK(BM_ChangePngCompression)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadScaleEncodeJpeg(benchmark::State& state)
{
    for (auto _ : state) {
        const auto loaded = Image::fromFile(fixture().jpeg);
        benchmark::DoNotOptimize(Utils::convertImg_toType_compressedBy(Utils::scaleImage_toSize(loaded, {1600, 1067}), 3, 0.8f));
    }
}
BENCHMARK(BM_LoadScaleEncodeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    startImagingRuntime(argv[0]);
    fixture();  // the 24-megapixel files are made before any timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
