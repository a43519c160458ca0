// Saving a 24-megapixel JPEG from the editor window with five long brush strokes on it, and the
// same save without strokes. Each row gives the whole save (wall time from the click until the
// window hears the file is written), `main_ms`, the main thread's CPU time over that span:
// what the window spends not answering the user, and `cpu_ms`, the CPU time of all threads. Run with QT_QPA_PLATFORM=offscreen.

#include "AKPaintView.h"
#include "CropImgWC.h"
#include "Defaults.h"
#include "ITSwitch.h"
#include "ImagingRuntime.h"
#include "ProgressIndicator.h"
#include "StandardPaths.h"
#include "Utils.h"
#include "UtilsNames.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vips/vips8>

namespace {

QTemporaryDir& home()
{
    static QTemporaryDir dir;
    return dir;
}

// A 6000 × 4000 landscape-like JPEG: gradients under film grain.
const QString& photoPath()
{
    static const QString path = [] {
        const int w = 6000, h = 4000;
        const vips::VImage xy = vips::VImage::xyz(w, h);
        const vips::VImage x = xy[0] / double(w), y = xy[1] / double(h);
        const vips::VImage noise = vips::VImage::gaussnoise(w, h, vips::VImage::option()->set("mean", 0.0)->set("sigma", 12.0));
        const vips::VImage rgb = (y * 150.0 + 40.0 + noise).bandjoin(x * 100.0 + 95.0 + noise).bandjoin(215.0 - y * 90.0 + noise);
        const QString file = home().filePath("photo24mp.jpg");
        rgb.cast(VIPS_FORMAT_UCHAR).write_to_file(file.toUtf8().constData(), vips::VImage::option()->set("Q", 90));
        return file;
    }();
    return path;
}

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void drag(QWidget* widget, QPointF from, QPointF to)
{
    const auto send = [widget](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    const int moves = 40;
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i)
        send(QEvent::MouseMove, from + (to - from) * (double(i) / moves), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The editor on the photo, drawing mode on, a 20-point brush and `strokes` long strokes across
// the canvas (three across, two corner to corner).
CropImgWC& editorWithStrokes(int strokes)
{
    static CropImgWC* window = [] {
        auto* e = new CropImgWC;
        e->resize(1400, 900);
        e->show();
        return e;
    }();
    window->openImage(photoPath(), Image::fromFile(photoPath()), {}, {});
    QCoreApplication::processEvents();
    if (!window->cropVisblSwitch()->isOn())
        window->cropVisblSwitch()->setOn(true);
    window->changeCropVisbleValue();
    window->brushSizeSlider()->setValue(20);
    AKPaintView* canvas = window->paintView();
    const double w = canvas->width(), h = canvas->height();
    const QLineF lines[] = {{0.05 * w, 0.2 * h, 0.95 * w, 0.25 * h}, {0.05 * w, 0.5 * h, 0.95 * w, 0.45 * h},
                            {0.05 * w, 0.8 * h, 0.95 * w, 0.8 * h},  {0.05 * w, 0.05 * h, 0.95 * w, 0.95 * h},
                            {0.95 * w, 0.05 * h, 0.05 * w, 0.95 * h}};
    for (int i = 0; i < strokes; ++i)
        drag(canvas, lines[i].p1(), lines[i].p2());
    window->repaint();
    return *window;
}

void BM_SaveJpeg(benchmark::State& state)
{
    double mainMs = 0;
    double allMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CropImgWC& window = editorWithStrokes(int(state.range(0)));
        state.ResumeTiming();
        const double mainBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double allBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        window.saveCropRotateResult();
        // Wait in the event loop, asleep between polls, so the main thread's CPU time is the
        // window's own work.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (window.saveProgrIndic()->isHidden())
                loop.quit();
        });
        poll.start(2);
        loop.exec();
        mainMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
        allMs += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - allBefore;
    }
    state.counters["main_ms"] = benchmark::Counter(mainMs / double(state.iterations()));
    state.counters["cpu_ms"] = benchmark::Counter(allMs / double(state.iterations()));
}

} // namespace

BENCHMARK(BM_SaveJpeg)->ArgName("strokes")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

int main(int argc, char** argv)
{
    const QByteArray root = home().path().toUtf8();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/.cache").constData(), 1);
    StandardPaths::setHomeForTesting(home().path());
    Defaults::resetStandard();
    startImagingRuntime(argv[0]);
    QApplication app(argc, argv);
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    photoPath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
