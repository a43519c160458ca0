#pragma once
// The status item's icons ("mb_icon", "mb_dropHere"): shapes in alpha, drawn in the colour of
// the menu bar's text.

#include <QImage>

namespace StatusIcons {

QImage image(const char* name);

} // namespace StatusIcons
