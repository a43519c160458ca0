#pragma once
// Dropped text: kept as a file in the work folder and put back on the clipboard from there.

#include <QString>

namespace Utils {

// Writes the text as UTF-8 to the work folder's dropped-text file; false, with a log line, on failure.
bool createTXTfileFromString(const QString& text);
// Puts the file's text on the clipboard as plain text.
void copyTXTfileContentsToClipboardFromPath(const QString& path);

} // namespace Utils
