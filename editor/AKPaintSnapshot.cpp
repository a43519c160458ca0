#include "AKPaintSnapshot.h"

#include "BrushStamper.h"
#include "GeneratedPixels.h"
#include "Image.h"
#include "ImagingFailure.h"
#include "StrokeReplay.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Premultiplied RGBA bytes to straight ones in place, rounded as QImage's own conversion
// between those formats rounds them.
void unpremultiply(uchar* pixels, size_t rowBytes, int width, int height)
{
    const QImage premultiplied(static_cast<const uchar*>(pixels), width, height, qsizetype(rowBytes),
                               QImage::Format_RGBA8888_Premultiplied);
    const QImage straight = premultiplied.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + y * rowBytes, straight.constScanLine(y), size_t(width) * 4);
}

} // namespace

QImage AKPaintSnapshot::replay(const std::vector<AKPaintStep>& steps, Size size)
{
    QImage buffer = BrushStamper(size).buffer();
    if (buffer.isNull() || steps.empty())
        return buffer;
    const StrokeReplay strokes(steps, size);
    // Bands of rows drawn side by side: each band gets every step in order, so each pixel sees
    // the same stamps in the same order as in one pass. More bands than threads, for strokes
    // that crowd into a few of them.
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bandHeight = std::max(64, buffer.height() / (threads * 4) + 1);
    const int bands = (buffer.height() + bandHeight - 1) / bandHeight;
    uchar* const pixels = buffer.bits();
    std::atomic<int> nextBand = 0;
    const auto drawBands = [&] {
        for (int band = nextBand++; band < bands; band = nextBand++) {
            const int top = band * bandHeight;
            const QRect rows(0, top, buffer.width(), std::min(bandHeight, buffer.height() - top));
            strokes.paint(pixels + top * buffer.bytesPerLine(), buffer.bytesPerLine(), rows);
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min(threads, bands); ++i)
        helpers.emplace_back(drawBands);
    drawBands();
    for (std::thread& helper : helpers)
        helper.join();
    return buffer;
}

Size AKPaintSnapshot::pixelSize() const
{
    return isEmpty() ? Size{} : Size{double(int(size_.width)), double(int(size_.height))};
}

std::shared_ptr<const StrokeReplay> AKPaintSnapshot::readied() const
{
    return std::make_shared<const StrokeReplay>(steps_, size_);
}

std::shared_ptr<Image> AKPaintSnapshot::render() const
{
    if (isEmpty())
        return nullptr;
    const int w = int(size_.width);
    const int h = int(size_.height);
    // Readied once here (brush sprites, reaches), shared by every strip.
    const std::shared_ptr<const StrokeReplay> strokes = readied();
    return guardImaging("Taking the drawing", std::shared_ptr<Image>(), [&] {
        const auto drawStrip = [strokes](const VipsRect& area, VipsPel* pixels, size_t rowBytes) {
            for (int y = 0; y < area.height; ++y)
                std::memset(pixels + y * rowBytes, 0, size_t(area.width) * 4);
            // Most strips of a photo lie clear of every stroke, and most of the others are
            // touched only along a part of their width.
            const QRect drawn = strokes->reachIn(QRect(area.left, area.top, area.width, area.height));
            if (drawn.isEmpty())
                return;
            uchar* const first = pixels + (drawn.top() - area.top) * rowBytes + 4 * (drawn.left() - area.left);
            strokes->paint(first, qsizetype(rowBytes), drawn);
            unpremultiply(first, rowBytes, drawn.width(), drawn.height());
        };
        const vips::VImage pixels = generatedPixels(w, h, 4, VIPS_INTERPRETATION_sRGB, drawStrip);
        const Size pointSize{double(w), double(h)};
        return std::make_shared<Image>(pointSize, std::vector{std::make_shared<Bitmap>(pixels, pointSize)});
    });
}
