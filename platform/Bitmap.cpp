#include "Bitmap.h"

Bitmap::Bitmap(vips::VImage pixels, Size pointSize) : pixels_(std::move(pixels)), pointSize_(pointSize) {}
