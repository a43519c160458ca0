// How long the editor window keeps the main thread busy for a quarter turn and for a crop of a
// 50-megapixel photo, its repaint included. The photo's full-size pixels are not computed by
// either: they are made only when an output is written, off the main thread.

#include "CropImgWC.h"
#include "ImageView.h"
#include "ImagingRuntime.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vips/vips8>

namespace {

struct Photo {
    QString path;
    std::shared_ptr<Image> image;
    QImage picture;
};

// A 50-megapixel landscape-like JPEG: gradients under film grain.
const Photo& photo()
{
    static QTemporaryDir dir;
    static Photo made = [] {
        const int w = 8660, h = 5774;
        const vips::VImage xy = vips::VImage::xyz(w, h);
        const vips::VImage x = xy[0] / double(w), y = xy[1] / double(h);
        const vips::VImage noise = vips::VImage::gaussnoise(w, h, vips::VImage::option()->set("sigma", 12.0));
        const vips::VImage rgb = (y * 150.0 + 40.0 + noise).bandjoin(x * 100.0 + 95.0 + noise).bandjoin(215.0 - y * 90.0 + noise);
        Photo p;
        p.path = dir.filePath("photo50mp.jpg");
        rgb.cast(VIPS_FORMAT_UCHAR).write_to_file(p.path.toUtf8().constData(), vips::VImage::option()->set("Q", 90));
        p.image = Image::fromFile(p.path);
        p.picture = ImageView::previewOf(*p.image);
        return p;
    }();
    return made;
}

// An editor showing the photo as it opens, laid out at a desktop size.
CropImgWC& editor()
{
    static CropImgWC* window = [] {
        auto* e = new CropImgWC;
        e->resize(1400, 900);
        e->show();
        return e;
    }();
    window->openImage(photo().path, photo().image, photo().picture, {});
    window->repaint();
    return *window;
}

void BM_EditorRotate(benchmark::State& state)
{
    CropImgWC& window = editor();
    for (auto _ : state) {
        window.rotateBy90right();
        window.repaint();
    }
}

void BM_EditorCrop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CropImgWC& window = editor();
        window.cropSizeWidthTF()->setText("4000");
        window.cropSizeHeightTF()->setText("3000");
        window.textDidChange();
        state.ResumeTiming();
        window.cropImage();
        window.repaint();
    }
}

} // namespace

BENCHMARK(BM_EditorRotate)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_EditorCrop)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

int main(int argc, char** argv)
{
    startImagingRuntime(argv[0]);
    QApplication app(argc, argv);
    photo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
