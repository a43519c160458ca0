#pragma once
// A file the program cannot read is kept beside its place rather than overwritten, so what it
// held is not lost: "name.damaged", then "name.damaged-2", "name.damaged-3", ...

#include <QString>

// Renames the file to the first free such name and logs where it went, or that it could not be
// moved; `what` names its content for the log ("settings", "size presets").
void moveDamagedFileAside(const QString& path, const char* what);
