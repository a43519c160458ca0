#pragma once
// An image whose pixels are made only as a pipeline reads them, a rectangle at a time, by a
// function of the caller's: nothing is held in memory but the rectangles being read.

#include <functional>
#include <vips/vips8>

// Fills `area` of the image: 8-bit pixels at `pixels`, rows `rowBytes` apart, with whatever
// they held before. Runs on the pipeline's threads, several at once, and may be asked for the
// same area again: it must give the same bytes each time and change nothing it shares. An
// exception it throws fails the read with its message.
using PixelPainter = std::function<void(const VipsRect& area, VipsPel* pixels, size_t rowBytes)>;

// width × height pixels of `bands` 8-bit bands, read as `interpretation`. The painter is kept
// for as long as the image lives. Throws the library's error.
vips::VImage generatedPixels(int width, int height, int bands, VipsInterpretation interpretation, PixelPainter paint);
