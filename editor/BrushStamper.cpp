#include "BrushStamper.h"

#include <algorithm>
#include <cmath>

namespace {

struct Texel {
    float r = 0, g = 0, b = 0, a = 0;
};

// Bilinear sample at texture coordinates u, v in 0..1, clamped at the edges.
Texel sample(const QImage& brush, float u, float v)
{
    const int w = brush.width();
    const int h = brush.height();
    const float tx = std::clamp(u * w - 0.5f, 0.0f, float(w - 1));
    const float ty = std::clamp(v * h - 0.5f, 0.0f, float(h - 1));
    const int x0 = int(tx);
    const int y0 = int(ty);
    const int x1 = std::min(x0 + 1, w - 1);
    const int y1 = std::min(y0 + 1, h - 1);
    const float fx = tx - x0;
    const float fy = ty - y0;
    const uchar* row0 = brush.constScanLine(y0);
    const uchar* row1 = brush.constScanLine(y1);
    float channel[4];
    for (int c = 0; c < 4; ++c) {
        const float top = row0[4 * x0 + c] * (1 - fx) + row0[4 * x1 + c] * fx;
        const float bottom = row1[4 * x0 + c] * (1 - fx) + row1[4 * x1 + c] * fx;
        channel[c] = (top * (1 - fy) + bottom * fy) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

uchar toByte(float value)
{
    return uchar(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

int BrushStamper::spriteCount(double length, float pixelStep)
{
    if (length == 0)
        return 1;
    if (!std::isfinite(length) || !std::isfinite(pixelStep) || pixelStep <= 0)
        return 0;
    const float n = std::ceil(float(length) / pixelStep);
    if (n >= float(maxSpritesPerSegment))
        return maxSpritesPerSegment;
    return n > 1 ? int(n) : 1;
}

std::vector<Point> BrushStamper::spriteCentres(Point a, Point b, float pixelStep)
{
    const Point d{b.x - a.x, b.y - a.y};
    const float length = std::sqrt(float(d.x * d.x + d.y * d.y));
    const int m = spriteCount(length, pixelStep);
    std::vector<Point> centres;
    centres.reserve(size_t(m));
    for (int i = 0; i < m; ++i) {
        const float t = float(i) / float(m);
        centres.push_back({float(a.x + d.x * t), float(a.y + d.y * t)});
    }
    return centres;
}

BrushStamper::BrushStamper(Size size)
    : buffer_(int(std::max(0.0, size.width)), int(std::max(0.0, size.height)), QImage::Format_RGBA8888_Premultiplied)
{
    buffer_.fill(Qt::transparent);
}

BrushStamper::BrushStamper(QImage buffer) : buffer_(std::move(buffer)) {}

void BrushStamper::setBrush(const QImage& brush)
{
    brush_ = brush.isNull() ? QImage() : brush.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

Point BrushStamper::toPixels(Point normalised) const
{
    return {(normalised.x + 0.5) * buffer_.width(), (normalised.y + 0.5) * buffer_.height()};
}

void BrushStamper::drawLine(Point from, Point to)
{
    for (Point centre : spriteCentres(toPixels(from), toPixels(to), pixelStep_))
        stamp(centre);
}

void BrushStamper::stamp(Point centre)
{
    if (brush_.isNull() || buffer_.isNull())
        return;
    const float side = std::max(pointSize_, 1.0f);
    const double left = centre.x - side / 2;
    const double top = centre.y - side / 2;
    if (!std::isfinite(left) || !std::isfinite(top))
        return;
    // Pixels whose centres lie inside the sprite's square.
    // Clamped as doubles first: a far-away or huge sprite must not overflow the int range.
    const auto column = [&](double at) { return int(std::clamp(std::ceil(at - 0.5), 0.0, double(buffer_.width()))); };
    const auto line = [&](double at) { return int(std::clamp(std::ceil(at - 0.5), 0.0, double(buffer_.height()))); };
    const int x0 = column(left);
    const int y0 = line(top);
    const int x1 = column(left + side);
    const int y1 = line(top + side);
    for (int y = y0; y < y1; ++y) {
        uchar* row = buffer_.scanLine(y);
        const auto v = float((y + 0.5 - top) / side);
        for (int x = x0; x < x1; ++x) {
            const Texel t = sample(brush_, float((x + 0.5 - left) / side), v);
            uchar* px = row + 4 * x;
            if (eraser_) {
                const float keep = 1 - t.a;
                for (int c = 0; c < 4; ++c)
                    px[c] = toByte(px[c] / 255.0f * keep);
                continue;
            }
            // The colour is straight, the buffer premultiplied: its alpha must scale its channels
            // too, or a see-through colour would brighten what lies beneath.
            const float src[4] = {color_.red * color_.alpha * t.r, color_.green * color_.alpha * t.g,
                                  color_.blue * color_.alpha * t.b, color_.alpha * t.a};
            const float keep = 1 - std::clamp(src[3], 0.0f, 1.0f);
            for (int c = 0; c < 4; ++c)
                px[c] = toByte(src[c] + px[c] / 255.0f * keep);
        }
    }
}
