#pragma once
// Scratch files in the work folder and the user's size-preset file in Application Support.

#include "Image.h"

#include <QString>
#include <memory>

namespace Utils {

// <work folder>/<name>; writes nothing. Every path here is empty when the work folder cannot be made.
QString pathForEditedImgToShare(const QString& name);
// Writes the image's first representation in the type its name's extension gives;
// the path, or empty when there is no image or the write failed.
QString saveImgToTempFolder_imName(const std::shared_ptr<Image>& img, const QString& name);

// The dropped image already in the work folder, whatever its extension; the bare
// <work folder>/_tempDroppedImage when there is none.
QString pathDroppedImageInTempFodler();
// Whether the dropped image was written as <dropped image path>.<extension>.
bool saveDroppedImageToTempFolder_withExtension(const std::shared_ptr<Image>& img, const QString& extension);
QString pathToTempDroppedStr();

// <Application Support>/userCropFrms.plist, made with its one entry "select size" when missing.
QString cropFramesPlistPath();

} // namespace Utils
