#pragma once
// The user's standard folders. Pictures and Desktop follow the XDG user dirs; the home folder
// comes from the user database, as the toolbox expects, unless a test points it elsewhere.

#include <QString>

namespace StandardPaths {

QString home();
QString pictures();
QString desktop();
QString music();
QString movies();
QString downloads();
// The per-user data folder, where each program keeps its own folder named by its bundle id.
QString applicationSupport();

// Tests run in a temporary home; an empty path returns to the user database.
void setHomeForTesting(const QString& path);

} // namespace StandardPaths
