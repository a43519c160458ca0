#pragma once
// Whether a source path names the file the user chose. A file name whose bytes are not UTF-8
// reaches the program with replacement characters in it, and that text encodes back to other
// bytes: opened by it, the program would find nothing, or a sibling that is really named with
// those characters. Such a path is refused rather than worked on.

#include <QString>

namespace SourceNames {

// False when some part of the path holding a replacement character is also what a name in its
// folder that is not UTF-8 decodes to: which of the two was chosen cannot be told, and opening
// the path would reach the other one.
bool isTrueName(const QString& path);

} // namespace SourceNames
