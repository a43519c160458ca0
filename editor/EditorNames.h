#pragma once
// The editor's shared names: the notification its window posts on closing, and the corners the
// crop frame can be aligned to.

#include <QString>

// Posted on the default notification centre, with no object, when the editor window closes.
inline const QString CropWindowClosedNotification = QStringLiteral("cropWindowClosed");

// The alignment buttons' tags, "Center", "Bottom left", "Bottom right", "Top left", "Top right".
enum CropAlignment : int {
    CropAlignCenter = 0,
    CropAlignBottomLeft = 1,
    CropAlignBottomRight = 2,
    CropAlignTopLeft = 3,
    CropAlignTopRight = 4,
};
