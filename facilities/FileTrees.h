#pragma once
// Copying and removing whole items (a file, a link or a folder with all it holds) without
// following links, for moves between file systems, where a rename cannot carry them.

#include <QString>

namespace FileTrees {

// Copies the item to `destination`, where nothing stands yet: each folder and file keeps its
// permission bits and its access and modification times, each link its own target text. On a
// failure whatever was copied is removed again. Empty on success, else the reason (and errno the
// failed call's error).
QString copyItem(const QString& source, const QString& destination);

// Removes the item; a link goes, never what it points to. Folders the user cannot write into
// are opened to the user first. True when nothing stands at the path any more.
bool removeItem(const QString& path);

} // namespace FileTrees
