#include "BrushStamper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Bytes to 0..1 by a multiplication: a division per channel would be the most of a sprite's cost.
constexpr float perByte = 1.0f / 255.0f;

struct Texel {
    float r = 0, g = 0, b = 0, a = 0;
};

// Where a pixel falls on one axis of the brush texture: the two texels either side, and how far
// towards the second, for texture coordinate t in 0..1, clamped at the edges.
struct Tap {
    int first = 0, second = 0;
    float weight = 0;
};

Tap tapAt(float t, int texels)
{
    const float at = std::clamp(t * texels - 0.5f, 0.0f, float(texels - 1));
    const int first = int(at);
    return {first, std::min(first + 1, texels - 1), at - first};
}

quint32 texelAt(const uchar* row, int x)
{
    quint32 texel;
    std::memcpy(&texel, row + 4 * x, 4);
    return texel;
}

// Bilinear sample between the texels of rows `top` and `bottom`.
Texel sample(const uchar* top, const uchar* bottom, Tap across, float down)
{
    float channel[4];
    for (int c = 0; c < 4; ++c) {
        const float upper = top[4 * across.first + c] * (1 - across.weight) + top[4 * across.second + c] * across.weight;
        const float lower =
            bottom[4 * across.first + c] * (1 - across.weight) + bottom[4 * across.second + c] * across.weight;
        channel[c] = (upper * (1 - down) + lower * down) * perByte;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

// What a sprite lays over a pixel where the brush texture reads t, as premultiplied colour; for
// the eraser, the share of the pixel kept, in `a`.
Texel blend(const Texel& t, ColorRGBA color, bool eraser, float density)
{
    if (eraser) {
        // n imprints on one another keep (1 - a)^n of what lies beneath.
        return {0, 0, 0, density == 1 ? 1 - t.a : std::pow(std::max(1 - t.a, 0.0f), density)};
    }
    // The colour is straight, the buffer premultiplied: its alpha must scale its channels too,
    // or a see-through colour would brighten what lies beneath.
    Texel src{color.red * color.alpha * t.r, color.green * color.alpha * t.g, color.blue * color.alpha * t.b,
              color.alpha * t.a};
    const float alpha = std::clamp(src.a, 0.0f, 1.0f);
    if (density != 1 && alpha > 0 && alpha < 1) {
        // n imprints of one colour on one another cover 1 - (1 - a)^n, in that colour.
        const float covered = (1 - std::pow(1 - alpha, density)) / alpha;
        src = {src.r * covered, src.g * covered, src.b * covered, src.a * covered};
    }
    return src;
}

// Rounded half up: the value is never negative, and a library call per channel would be the
// most of a sprite's cost.
uchar toByte(float value)
{
    return uchar(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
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
    : BrushStamper(QImage(int(std::max(0.0, size.width)), int(std::max(0.0, size.height)),
                          QImage::Format_RGBA8888_Premultiplied))
{
    buffer_.fill(Qt::transparent);
}

BrushStamper::BrushStamper(QImage buffer) : BrushStamper(buffer, {0, 0}, buffer.size()) {}

BrushStamper::BrushStamper(QImage window, QPoint origin, QSize canvasSize)
    : buffer_(std::move(window)), origin_(origin), canvas_(canvasSize)
{
}

std::shared_ptr<const BrushStamper::PreparedBrush> BrushStamper::prepareBrush(const QImage& brush)
{
    if (brush.isNull())
        return nullptr;
    auto prepared = std::make_shared<PreparedBrush>();
    const QImage& image = prepared->image = brush.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    prepared->coveredTexels.assign(size_t(image.height()), Span{});
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        const auto white = [row](int x) { return texelAt(row, x) == 0xffffffff; };
        int first = 0;
        while (first < image.width() && !white(first))
            ++first;
        int end = first;
        while (end < image.width() && white(end))
            ++end;
        int rest = end;
        while (rest < image.width() && !white(rest))
            ++rest;
        // A second stretch of covering texels further on: no single span stands for the row.
        if (first < end && rest == image.width())
            prepared->coveredTexels[size_t(y)] = {first, end - 1};
    }
    return prepared;
}

template <typename Taps>
std::pair<int, int> BrushStamper::coveredRun(const Taps& columns, Span upper, Span lower)
{
    const int first = std::max(upper.first, lower.first);
    const int last = std::min(upper.last, lower.last);
    if (first > last)
        return {0, 0};
    // Both texels of a column only move right from one column to the next.
    const auto begin = std::partition_point(columns.begin(), columns.end(), [&](const Tap& t) { return t.first < first; });
    const auto end = std::partition_point(begin, columns.end(), [&](const Tap& t) { return t.second <= last; });
    return {int(begin - columns.begin()), int(end - columns.begin())};
}

Point BrushStamper::toPixels(Point normalised) const
{
    return {(normalised.x + 0.5) * canvas_.width(), (normalised.y + 0.5) * canvas_.height()};
}

void BrushStamper::drawLine(Point from, Point to)
{
    const std::vector<Point> imprints = spriteCentres(toPixels(from), toPixels(to), pixelStep_);
    const size_t count = imprints.size();
    const size_t sprites =
        count <= 1 ? count : std::min(count, size_t(std::ceil(float(count - 1) / imprintsPerSprite_)) + 1);
    if (sprites == count) {
        for (Point centre : imprints)
            stamp(centre);
        return;
    }
    // Evenly from the first imprint to the last, so the stroke ends where it did, each sprite for
    // an equal share of the imprints.
    const Point first = imprints.front();
    const Point last = imprints.back();
    density_ = float(count) / float(sprites);
    for (size_t i = 0; i < sprites; ++i) {
        const double t = double(i) / double(sprites - 1);
        stamp({first.x + (last.x - first.x) * t, first.y + (last.y - first.y) * t});
    }
    density_ = 1;
}

void BrushStamper::stamp(Point centre)
{
    if (!brush_ || buffer_.isNull())
        return;
    const float side = std::max(pointSize_, 1.0f);
    const double left = centre.x - side / 2;
    const double top = centre.y - side / 2;
    if (!std::isfinite(left) || !std::isfinite(top))
        return;
    // Pixels of the window whose centres lie inside the sprite's square, in canvas pixels.
    // Clamped as doubles first: a far-away or huge sprite must not overflow the int range.
    const auto within = [](double at, int first, int count) {
        return int(std::clamp(std::ceil(at - 0.5), double(first), double(first) + count));
    };
    const int x0 = within(left, origin_.x(), buffer_.width());
    const int y0 = within(top, origin_.y(), buffer_.height());
    const int x1 = within(left + side, origin_.x(), buffer_.width());
    const int y1 = within(top + side, origin_.y(), buffer_.height());
    // Off this stamper's window, as most sprites are for a stamper drawing one band of many.
    if (y0 >= y1 || x0 >= x1)
        return;
    const QImage& brush = brush_->image;
    const std::vector<Span>& coveredTexels = brush_->coveredTexels;
    // Where every column falls on the texture, worked out once for all rows.
    std::vector<Tap> columns;
    columns.reserve(size_t(std::max(0, x1 - x0)));
    for (int x = x0; x < x1; ++x)
        columns.push_back(tapAt(float((x + 0.5 - left) / side), brush.width()));
    // Under a wholly covering texel the result hangs on the colour alone: worked out once.
    const Texel full = blend({1, 1, 1, 1}, color_, eraser_, density_);
    const float fullKeep = eraser_ ? 0 : 1 - std::clamp(full.a, 0.0f, 1.0f);
    const uchar fullBytes[4] = {toByte(full.r), toByte(full.g), toByte(full.b), toByte(full.a)};
    // An opaque colour under a wholly covering texel hides what lies beneath: the most common
    // pixel of a stroke is a plain copy.
    const bool fullHides = fullKeep == 0;
    constexpr quint32 clear = 0;
    constexpr quint32 white = 0xffffffff;
    for (int y = y0; y < y1; ++y) {
        uchar* row = buffer_.scanLine(y - origin_.y());
        const Tap down = tapAt(float((y + 0.5 - top) / side), brush.height());
        const uchar* upper = brush.constScanLine(down.first);
        const uchar* lower = brush.constScanLine(down.second);
        const auto [runFirst, runEnd] =
            coveredRun(columns, coveredTexels[size_t(down.first)], coveredTexels[size_t(down.second)]);
        for (int x = x0; x < x1; ++x) {
            if (x == x0 + runFirst && runFirst < runEnd) {
                uchar* px = row + 4 * (x - origin_.x());
                const int run = runEnd - runFirst;
                if (fullHides) {
                    for (int i = 0; i < run; ++i)
                        std::memcpy(px + 4 * i, fullBytes, 4);
                } else {
                    for (int i = 0; i < 4 * run; ++i)
                        px[i] = toByte((&full.r)[i % 4] + px[i] * perByte * fullKeep);
                }
                x += run - 1;
                continue;
            }
            const Tap across = columns[size_t(x - x0)];
            const quint32 corners[4] = {texelAt(upper, across.first), texelAt(upper, across.second),
                                        texelAt(lower, across.first), texelAt(lower, across.second)};
            // Outside the brush's disc: nothing to add or take away.
            if (corners[0] == clear && corners[1] == clear && corners[2] == clear && corners[3] == clear)
                continue;
            uchar* px = row + 4 * (x - origin_.x());
            if (corners[0] == white && corners[1] == white && corners[2] == white && corners[3] == white) {
                if (fullHides) {
                    std::memcpy(px, fullBytes, 4);
                    continue;
                }
                for (int c = 0; c < 4; ++c)
                    px[c] = toByte((&full.r)[c] + px[c] * perByte * fullKeep);
                continue;
            }
            const Texel src = blend(sample(upper, lower, across, down.weight), color_, eraser_, density_);
            const float keep = eraser_ ? src.a : 1 - std::clamp(src.a, 0.0f, 1.0f);
            const float add[4] = {src.r, src.g, src.b, src.a};
            for (int c = 0; c < 4; ++c)
                px[c] = toByte((eraser_ ? 0 : add[c]) + px[c] * perByte * keep);
        }
    }
}
