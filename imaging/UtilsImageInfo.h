#pragma once
// Measuring images and deciding in which file format to write them.

#include "BitmapEncoding.h"
#include "UtilsFileTypes.h"
#include "Geometry.h"
#include "Image.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <memory>

class Pasteboard;
class QWidget;

namespace Utils {

// Pixel size of the image's first representation; zero for no image.
Size pixelSizeForImg(const std::shared_ptr<Image>& img);
// Upright pixel size of an image file; zero when it holds no image.
Size getImageDimensionsAtPathInSize(const QString& path);
// {"kImgWidth", "kImgHeight"} as floats.
QVariantMap getImageDimensionsAtPath(const QString& path);
// "1024x768"; "0x0" when the path holds no image.
QString getImageDimensionsAsStringImgPath(const QString& path);
// Read from the file's header without decoding it: the cheap way to measure a large file.
Size imgDimenssionsWithImageIOFromPath(const QString& path);

double dpiForWindow(const QWidget* window);
double getDisplScale();
Size convertPixelSizeToPointSize(Size pixelSize);

// Extension of the image a drag offers: from the first file it names, from a promise's file type,
// or from its URL; "png" when nothing tells.
QString imgExtensionFromPasteboard(const Pasteboard& pasteboard);

} // namespace Utils
