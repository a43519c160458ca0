#pragma once
// The user's on/off preferences and the counter of saved images. A switch that was never set
// reads NO, and that first read stores NO.

#include <QtGlobal>

namespace Utils {

bool enableUserNotifWhenDoneSwitchValue();
bool revealImgsInFinderSwitchValue();
bool saveImgsToPicsValue();
bool dontEnlargeImagesWhenResizeSwitchValue();
bool closeShareSwitchValue();

// Images saved since installation; the first read stores 0.
qint64 totalImgsSaved();
void totalImgsSavedPlus(qint64 count);

} // namespace Utils
