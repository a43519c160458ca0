#include "StrokeReplay.h"

#include "AKPaintControl.h"

#include <algorithm>
#include <cmath>

// Doubling both sides doubles the sprites, doubling one side multiplies them by the square
// root of two.
float StrokeReplay::replayScale(const AKPaintStep& step, Size size)
{
    const float sx = step.backingSize.width >= 1 ? float(size.width / step.backingSize.width) : 1.0f;
    const float sy = step.backingSize.height >= 1 ? float(size.height / step.backingSize.height) : 1.0f;
    return std::sqrt(sx * sy);
}

StrokeReplay::StrokeReplay(const std::vector<AKPaintStep>& steps, Size size, size_t first)
    : size_(int(std::max(0.0, size.width)), int(std::max(0.0, size.height)))
{
    const QRect canvas({0, 0}, size_);
    std::shared_ptr<const BrushStamper::PreparedBrush> brush;
    float brushHardness = 0;
    float brushAlpha = 0;
    for (size_t i = first; i < steps.size(); ++i) {
        const AKPaintStep& step = steps[i];
        if (!brush || brushHardness != step.hardness || brushAlpha != step.alpha) {
            brush = BrushStamper::prepareBrush(
                AKPaintControl::brushImageWithHardness_eraser_alpha(step.hardness, step.eraser, step.alpha));
            brushHardness = step.hardness;
            brushAlpha = step.alpha;
        }
        const float scale = replayScale(step, size);
        const float pointSize = step.pointSize * scale;
        // Every sprite centre lies on the segment; a sprite reaches half its side around it.
        const auto pixelX = [&](double x) { return (x + 0.5) * size_.width(); };
        const auto pixelY = [&](double y) { return (y + 0.5) * size_.height(); };
        const double margin = std::max(pointSize, 1.0f) / 2.0 + 1;
        const double left = std::min(pixelX(step.start.x), pixelX(step.end.x)) - margin;
        const double right = std::max(pixelX(step.start.x), pixelX(step.end.x)) + margin;
        const double top = std::min(pixelY(step.start.y), pixelY(step.end.y)) - margin;
        const double bottom = std::max(pixelY(step.start.y), pixelY(step.end.y)) + margin;
        // A step off the drawing, or one whose place or size is no number, draws nothing.
        if (!brush || !(right >= 0 && left <= size_.width() && bottom >= 0 && top <= size_.height()))
            continue;
        const auto clamped = [](double at, int end) { return int(std::clamp(std::floor(at), 0.0, double(end))); };
        const QRect reach = QRect(QPoint(clamped(left, size_.width()), clamped(top, size_.height())),
                                  QPoint(clamped(right, size_.width()), clamped(bottom, size_.height())))
                                .intersected(canvas);
        // The imprints' spacing stays in pixels, while the sprites that draw them are spaced as
        // a share of their size, as when painted: a photo-sized rendering costs the stroke's
        // area, not its area times the scale, and looks as the dense row of imprints would.
        steps_.push_back({brush, step.color, step.eraser, pointSize, step.brushPixelStep, scale, step.start, step.end,
                          reach});
    }
}

void StrokeReplay::paint(uchar* pixels, qsizetype bytesPerLine, QRect area) const
{
    // A view of the caller's pixels, never a copy of them.
    BrushStamper stamper(QImage(pixels, area.width(), area.height(), bytesPerLine, QImage::Format_RGBA8888_Premultiplied),
                         area.topLeft(), size_);
    for (const Step& step : steps_) {
        if (!step.reach.intersects(area))
            continue;
        stamper.setBrush(step.brush);
        stamper.setColor(step.color);
        stamper.setEraser(step.eraser);
        stamper.setPointSize(step.pointSize);
        stamper.setPixelStep(step.pixelStep);
        stamper.setImprintsPerSprite(step.imprintsPerSprite);
        stamper.drawLine(step.start, step.end);
    }
}

QRect StrokeReplay::reachIn(QRect area) const
{
    QRect reached;
    for (const Step& step : steps_)
        reached |= step.reach.intersected(area);
    return reached;
}

void StrokeReplay::drawOverOpaque(uchar* rgb, qsizetype bytesPerLine, QRect area) const
{
    const QRect drawn = reachIn(area);
    if (drawn.isEmpty())
        return;
    const qsizetype drawnBytesPerLine = qsizetype(drawn.width()) * 4;
    std::vector<uchar> drawing(size_t(drawnBytesPerLine) * size_t(drawn.height()), 0);
    paint(drawing.data(), drawnBytesPerLine, drawn);
    for (int y = 0; y < drawn.height(); ++y) {
        const uchar* from = drawing.data() + y * drawnBytesPerLine;
        uchar* to = rgb + (drawn.top() - area.top() + y) * bytesPerLine + 3 * (drawn.left() - area.left());
        for (int x = 0; x < drawn.width(); ++x, from += 4, to += 3) {
            const int alpha = from[3];
            if (alpha == 0)
                continue;
            // drawing + photo × (1 − alpha), in levels of 255.
            for (int c = 0; c < 3; ++c)
                to[c] = uchar((255 * from[c] + (255 - alpha) * to[c] + 128) / 255);
        }
    }
}
