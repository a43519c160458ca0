#pragma once
// Images whose pixels are made only as a pipeline reads them, a rectangle at a time, by a
// function of the caller's: nothing is held in memory but the rectangles being read.

#include <functional>
#include <vips/vips8>

// Fills `area` of the image: 8-bit pixels at `pixels`, rows `rowBytes` apart. Runs on the
// pipeline's threads, several at once, and may be asked for the same area again: it must give
// the same bytes each time and change nothing it shares. An exception it throws fails the read
// with its message.
using PixelPainter = std::function<void(const VipsRect& area, VipsPel* pixels, size_t rowBytes)>;
// Whether a painter would change any pixel of an area.
using AreaTest = std::function<bool(const VipsRect& area)>;

// width × height pixels of `bands` 8-bit bands, read as `interpretation`; the painter finds
// them holding whatever they held before. The painter is kept for as long as the image lives.
// Throws the library's error.
vips::VImage generatedPixels(int width, int height, int bands, VipsInterpretation interpretation, PixelPainter paint);

// `in`'s 8-bit pixels with a painter's work laid over them: the painter gets each area that
// `touches` answers yes for as a copy of the input's pixels to change; every other area passes
// through as it is, without a copy. Both are kept for as long as the image lives. Throws the
// library's error.
vips::VImage paintedOver(const vips::VImage& in, AreaTest touches, PixelPainter paint);

// An image the size and kind of `in` whose regions `generate` fills, reading `in` through the
// region on it that it gets as its sequence (prepared by `generate` itself), with `client` as
// its second argument. The image reads `in` for as long as it lives. Throws the library's error.
vips::VImage generatedFrom(const vips::VImage& in, VipsGenerateFn generate, void* client);
