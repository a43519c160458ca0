#pragma once
// Resolution of images and screens, and the small resizes that follow from it.

#include "Geometry.h"
#include "Image.h"

#include <memory>

namespace Utils {

enum class InterpolationQuality { Default, None, Low, Medium, High };

// Dots per inch of the main screen: 72 per device pixel ratio.
double currentScreenDPI();
// ceil(pixels wide × 72 / point width); 0 for an image without a bitmap or width.
float getcurrentDPIForImg(const std::shared_ptr<Image>& img);
// Gives the bitmap the point size its pixels have at the dpi on the current screen (a dpi of 0
// meaning the screen's own) and returns it.
std::shared_ptr<Bitmap> getBitmap_forImgDPI(const std::shared_ptr<Bitmap>& bitmap, double dpi);
// A 72-dpi copy when the image is valid, not already that size and not at 72 dpi; else the image.
std::shared_ptr<Image> convertImageTo72dpi_toSize(const std::shared_ptr<Image>& img, Size size);
// The image drawn into a bitmap of the size (fractions dropped) with the given interpolation;
// null, with a log line, when no such bitmap can be made.
std::shared_ptr<Image> cw_imageResizedToSize_srcImg_withInterpolationQuality(Size size, const std::shared_ptr<Image>& srcImg,
                                                                             InterpolationQuality quality);
// Down to a multiple of 0.5, but never below 0.5.
float roundToNearest5Des(float value);

} // namespace Utils
