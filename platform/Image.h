#pragma once
// An image: a point size and an ordered list of bitmap representations. Its pixel size is the
// pixel size of its first representation.

#include "Bitmap.h"
#include "Geometry.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Image {
public:
    Image() = default;
    Image(Size pointSize, std::vector<std::shared_ptr<Bitmap>> representations);

    // Loads a file: upright (EXIF orientation applied), converted to sRGB, 8 bits with alpha,
    // point size from the file's resolution (72 dpi when none is recorded). The file is opened
    // and its header read now, its bytes read into memory from then on, and later changes to the
    // file do not reach the image; the pixels are decoded on first use. Null, with the reason
    // logged, when the file cannot be read, its header names no image or claims more than
    // kLargestImagePixels.
    static std::shared_ptr<Image> fromFile(const QString& path);

    Size size() const { return size_; }
    void setSize(Size pointSize) { size_ = pointSize; }
    const std::vector<std::shared_ptr<Bitmap>>& representations() const { return representations_; }
    void addRepresentation(std::shared_ptr<Bitmap> bitmap) { representations_.push_back(std::move(bitmap)); }
    // Zero when the image has no representation.
    Size pixelSize() const;
    std::shared_ptr<Bitmap> firstBitmap() const;

private:
    Size size_;
    std::vector<std::shared_ptr<Bitmap>> representations_;
};

// The most pixels Tavrik decodes from one file: a header claiming more is refused before any
// decoding, so a small file cannot make it allocate gigabytes.
constexpr double kLargestImagePixels = 200'000'000;
bool isWithinPixelLimit(double width, double height);
// Throws the library's error for a header over the limit, so every reader fails the same way.
void refuseOversized(const vips::VImage& header);

// Upright pixel size of an image file from its header alone, without decoding its pixels.
std::optional<Size> probeImageSize(const QString& path);

// How many frames an image file holds, from its header alone: more than one for an animated GIF;
// 0 when it cannot be read.
int probeFrameCount(const QString& path);

// Pixels per inch recorded in a loaded or probed file; 72 when it records none.
double resolutionOf(const vips::VImage& image);
