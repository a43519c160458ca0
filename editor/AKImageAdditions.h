#pragma once
// Writing a drawing-related image to a file named by the caller: the file's extension picks
// the format.

#include <QString>

class Image;

namespace AKImageAdditions {

// The file type for a file name by its extension, any case: png, gif, jpg or jpeg; TIFF for
// anything else.
unsigned fileTypeForFile(const QString& name);

// Encodes the image's first bitmap in the type its name asks for, at full quality, and writes
// it safely; false when there is nothing to encode or the write failed.
bool writeToFile(const Image& image, const QString& path);

}  // namespace AKImageAdditions
