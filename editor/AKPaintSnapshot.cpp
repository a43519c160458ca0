#include "AKPaintSnapshot.h"

#include "AKPaintControl.h"
#include "BrushStamper.h"
#include "Image.h"
#include "ImagingFailure.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vips/vips8>

// Doubling both sides doubles the sprites, doubling one side multiplies them by the square
// root of two.
float AKPaintSnapshot::replayScale(const AKPaintStep& step, Size size)
{
    const float sx = step.backingSize.width >= 1 ? float(size.width / step.backingSize.width) : 1.0f;
    const float sy = step.backingSize.height >= 1 ? float(size.height / step.backingSize.height) : 1.0f;
    return std::sqrt(sx * sy);
}

void AKPaintSnapshot::stampSteps(BrushStamper& stamper, const std::vector<AKPaintStep>& steps, Size size, size_t first)
{
    bool haveBrush = false;
    float brushHardness = 0;
    float brushAlpha = 0;
    for (size_t i = first; i < steps.size(); ++i) {
        const AKPaintStep& step = steps[i];
        if (!haveBrush || brushHardness != step.hardness || brushAlpha != step.alpha) {
            stamper.setBrush(AKPaintControl::brushImageWithHardness_eraser_alpha(step.hardness, step.eraser, step.alpha));
            haveBrush = true;
            brushHardness = step.hardness;
            brushAlpha = step.alpha;
        }
        const float scale = replayScale(step, size);
        stamper.setColor(step.color);
        stamper.setEraser(step.eraser);
        stamper.setPointSize(step.pointSize * scale);
        // The imprints' spacing stays in pixels, while the sprites that draw them are spaced as
        // a share of their size, as when painted: a photo-sized rendering costs the stroke's
        // area, not its area times the scale, and looks as the dense row of imprints would.
        stamper.setPixelStep(step.brushPixelStep);
        stamper.setImprintsPerSprite(scale);
        stamper.drawLine(step.start, step.end);
    }
}

QImage AKPaintSnapshot::replay(const std::vector<AKPaintStep>& steps, Size size)
{
    QImage buffer = BrushStamper(size).buffer();
    if (buffer.isNull() || steps.empty())
        return buffer;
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
            // A view of the shared pixels, never a copy of them.
            BrushStamper stamper(QImage(pixels, buffer.width(), buffer.height(), buffer.bytesPerLine(), buffer.format()));
            stamper.setRows(band * bandHeight, (band + 1) * bandHeight);
            stampSteps(stamper, steps, size, 0);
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

std::shared_ptr<Image> AKPaintSnapshot::render() const
{
    const int w = int(size_.width);
    const int h = int(size_.height);
    if (!(size_.width >= 1) || !(size_.height >= 1))
        return nullptr;
    const QImage drawn = replay(steps_, size_);
    if (drawn.isNull())
        return nullptr;
    return guardImaging("Taking the drawing", std::shared_ptr<Image>(), [&] {
        // The drawn buffer itself, not a copy of it: the image keeps it until it closes. Kept
        // premultiplied, as it is composited.
        auto* kept = new QImage(drawn);
        vips::VImage pixels = vips::VImage::new_from_memory(const_cast<uchar*>(kept->constBits()),
                                                            size_t(kept->sizeInBytes()), w, h, 4, VIPS_FORMAT_UCHAR);
        g_signal_connect(pixels.get_image(), "postclose", G_CALLBACK(+[](VipsImage*, QImage* buffer) { delete buffer; }),
                         kept);
        pixels = pixels.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        const Size pointSize{double(w), double(h)};
        return std::make_shared<Image>(pointSize, std::vector{Bitmap::fromPremultiplied(pixels, pointSize, false)});
    });
}
