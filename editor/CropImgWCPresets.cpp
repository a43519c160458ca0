// Size presets and resize.

#include "CropImgWC.h"

void CropImgWC::resizeDonePressed() {}

void CropImgWC::addUserSize() {}

void CropImgWC::showResizePopOver(QWidget*) {}
