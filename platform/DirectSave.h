#pragma once
// File promises on X11: the Direct Save protocol ("XdndDirectSave0"). The drag source names a
// file; the drop target tells it where to write the file and asks it to; the source answers "S"
// (saved), "F" (could not: fetch the data and write it yourself) or "E" (error).

#include <QByteArray>
#include <QStringList>

class QMimeData;

namespace DirectSave {

inline constexpr char format[] = "XdndDirectSave0";

// Whether the drag offers its file through the protocol.
bool isOffered(const QMimeData& data);

// The name a source suggests, cut down to one path component of at most 255 bytes: a source
// never writes outside the folder it is given, whatever the length of what it sends.
QString safeName(const QByteArray& suggested);

// Asks the source of the drag now being dropped to write its file into `folder`; answers the
// name written there, or nothing. Only valid while the drop is being handled.
QStringList saveInto(const QMimeData& data, const QString& folder);

} // namespace DirectSave
