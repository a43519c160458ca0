#pragma once
// The editor's shared names: the notification its window posts on closing, and the corners the
// crop frame can be aligned to (shared with the batch crop).

#include "CropAlignment.h"

#include <QString>

// Posted on the default notification centre, with no object, when the editor window closes.
inline const QString CropWindowClosedNotification = QStringLiteral("cropWindowClosed");
