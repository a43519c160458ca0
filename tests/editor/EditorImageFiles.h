#pragma once
// Image files for the editor's image-core tests. The ramp gives every pixel a colour that names
// its own position, so a test can tell where any output pixel came from.

#include "Image.h"

#include <QString>
#include <vips/vips8>

namespace editorfiles {

using vips::VImage;

// Red and green are x and y modulo 256 (y counted from the top), blue holds the 256s.
inline VImage ramp(int width, int height, double dpi = 72)
{
    const VImage xy = VImage::xyz(width, height);
    const VImage x = xy[0], y = xy[1];
    const VImage xHigh = (x / 256).floor(), yHigh = (y / 256).floor();
    return (x - xHigh * 256)
        .bandjoin(y - yHigh * 256)
        .bandjoin(xHigh * 16 + yHigh)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()
                  ->set("interpretation", VIPS_INTERPRETATION_sRGB)
                  ->set("xres", dpi / 25.4)
                  ->set("yres", dpi / 25.4));
}

struct Pixel {
    int x = -1, y = -1;  // from the top left
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// The ramp position that an image's pixel (column, row from the top) shows.
inline Pixel rampSourceAt(const Image& image, int column, int row)
{
    const std::vector<double> p = image.firstBitmap()->pixels().getpoint(column, row);
    const int blue = int(p[2]);
    return {int(p[0]) + 256 * (blue / 16), int(p[1]) + 256 * (blue % 16)};
}

inline std::vector<double> colourAt(const Image& image, int column, int row)
{
    return image.firstBitmap()->pixels().getpoint(column, row);
}

inline VImage filled(int width, int height, std::vector<double> values)
{
    return VImage::black(width, height).new_from_image(values).cast(VIPS_FORMAT_UCHAR);
}

// Stored sideways, dark on the left and light on the right, tagged to be shown turned clockwise:
// upright it is height × width, dark on top.
inline void writeTurnedJpeg(const QString& path, int storedWidth, int storedHeight)
{
    VImage stored = filled(storedWidth, storedHeight, {90, 90, 90})
                        .insert(filled(storedWidth / 2, storedHeight, {230, 230, 230}), storedWidth / 2, 0);
    stored.set(VIPS_META_ORIENTATION, 6);
    stored.write_to_file(path.toUtf8().constData());
}

inline void write(const VImage& image, const QString& path)
{
    image.write_to_file(path.toUtf8().constData());
}

// Smooth shades and a few sharp edges, as a photograph has; few enough colours for a GIF.
inline VImage photoLike(int width, int height)
{
    const VImage xy = VImage::xyz(width, height);
    const VImage x = xy[0] / double(width), y = xy[1] / double(height);
    const VImage hill = y > (x - 0.5) * (x - 0.5) + 0.55;
    const VImage sky = (y * 120 + 60).bandjoin(y * 80 + 110).bandjoin(230 - y * 40);
    const VImage grass = (x * 40 + 40).bandjoin(130 - y * 40).bandjoin(x * 20 + 30);
    return hill.ifthenelse(grass, sky)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// The library's reader of the file: "gifload", "webpload", "pdfload".
inline QString loaderOf(const QString& path)
{
    return VImage::new_from_file(path.toUtf8().constData()).get_string("vips-loader");
}

// The mean difference of two image files' colours, 0 to 255, alpha flattened onto white; a PDF
// is read as its first page at 72 dpi.
inline double meanDifference(const QString& a, const QString& b)
{
    const auto rgb = [](const QString& path) {
        VImage image = VImage::new_from_file(path.toUtf8().constData());
        if (image.has_alpha())
            image = image.flatten(VImage::option()->set("background", std::vector<double>{255, 255, 255}));
        return image.extract_band(0, VImage::option()->set("n", 3)).cast(VIPS_FORMAT_UCHAR);
    };
    return (rgb(a) - rgb(b)).abs().avg();
}

// Where a 2000 × 1500 frame on a 4000 × 3000 image lands for each alignment button (none: where
// typing the size leaves it), as the top left of the framed pixels in the source.
struct AlignedCrop {
    const char* button;
    int x, y;
};
inline constexpr AlignedCrop alignedCrops2000x1500[] = {
    {nullptr, 0, 1500},
    {"alignCenterBtn", 1000, 750},
    {"alignBottomLeftBtn", 0, 1500},
    {"alignBottomRightBtn", 2000, 1500},
    {"alignTopLeftBtn", 0, 0},
    {"alignTopRightBtn", 2000, 0},
};

} // namespace editorfiles
