#pragma once
// Login items as XDG autostart entries: ~/.config/autostart/<bundle id>.desktop.
// An item is enabled when its entry exists and is not hidden.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace LoginItems {

// Switches on or off the login item whose bundle (inside the main bundle's
// Contents/Library/LoginItems, or `loginItemsFolder` when given) has this identifier.
// False when it could not be done.
bool setEnabled(const QString& bundleIdentifier, bool enabled, const QString& loginItemsFolder = {});

// One dictionary per autostart entry of the user, each with "Label" (the entry's name without
// ".desktop") and "OnDemand" (true when the entry is enabled).
QList<QVariantMap> copyAllJobDictionaries();

} // namespace LoginItems
