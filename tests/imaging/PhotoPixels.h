#pragma once
// Generated pictures of the two kinds image files mostly hold, for tests that care how pixels
// compress: a photograph and a screenshot.

#include <string>
#include <vips/vips8>

// Smooth shapes with fine grain, 8-bit RGB, in memory; the same pixels on every run.
inline vips::VImage photoPixels(int width, int height)
{
    using vips::VImage;
    const auto band = [&](int cell, int seed) {
        return VImage::perlin(width, height, VImage::option()->set("cell_size", cell)->set("seed", seed)) * 90 + 128;
    };
    const VImage grain = VImage::gaussnoise(width, height, VImage::option()->set("sigma", 6.0)->set("seed", 1));
    return (VImage::bandjoin({band(150, 1), band(90, 2), band(200, 3)}) + grain).cast(VIPS_FORMAT_UCHAR).copy_memory();
}

// A desktop of 1440 × 900: a gradient behind flat windows with title bars and lines of text.
inline vips::VImage screenshotPixels()
{
    using vips::VImage;
    const VImage rows = VImage::xyz(1440, 900)[1] / 900.0;
    VImage screen = VImage::bandjoin({rows * 30 + 30, rows * 50 + 60, rows * 60 + 110}).cast(VIPS_FORMAT_UCHAR).copy_memory();
    for (int w = 0; w < 3; ++w) {
        const int x = 80 + w * 420;
        const int y = 60 + w * 120;
        screen.draw_rect({244, 244, 244}, x, y, 560, 600, VImage::option()->set("fill", true));
        screen.draw_rect({214, 214, 214}, x, y, 560, 28, VImage::option()->set("fill", true));
        std::string lines;
        for (int line = 0; line < 24; ++line)
            lines += "Line " + std::to_string(line) + " of window " + std::to_string(w) + ": the quick brown fox, "
                     + std::to_string(line * 7919 % 1000) + " items\n";
        const VImage text = VImage::text(lines.c_str(), VImage::option()->set("dpi", 72)->set("font", "DejaVu Sans 11"));
        const VImage mask = text.embed(x + 12, y + 40, 1440, 900);
        screen = mask.ifthenelse(std::vector<double>{34, 34, 34}, screen, VImage::option()->set("blend", true))
                     .cast(VIPS_FORMAT_UCHAR).copy_memory();
    }
    return screen;
}
