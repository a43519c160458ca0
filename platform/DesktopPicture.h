#pragma once
// The desktop picture, set through the running desktop's own settings where Tavrik knows them.

#include <QString>

namespace DesktopPicture {

// Sets the image as the picture of the desktop, keeping its placement options; false with the
// reason in `error` when this desktop is not one Tavrik knows or its setting refused the image.
bool set(const QString& imagePath, QString* error);

} // namespace DesktopPicture
