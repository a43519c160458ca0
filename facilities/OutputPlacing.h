#pragma once
// How the outputs Tavrik names itself (a batch run's, and the editor's and its sheets' in the
// Pictures output folder) reach their folder: each is first finished in a file without a name in the
// destination folder, then linked under its free name there, a link that never replaces a file.
// Where the file system has no unnamed files, it is finished under a hidden temporary name in the
// work folder (or the destination folder, when it is on another mount), then given its
// free name in one rename that never replaces a file (where the file system has no such rename:
// a hard link, else a copy into a file no other may stand at). A failed encode or copy thus
// leaves nothing behind, and no output overwrites anything.

#include <QByteArray>
#include <QString>
#include <functional>

namespace OutputPlacing {

// A finished output waiting for its name.
struct Staged {
    QString path;       // the temporary file (for an unnamed one, the process's name for it)
    QString baseName;   // the name it asks for, without extension
    QString extension;  // kept as given; empty adds no dot
};

// Each function below that gives an empty path says why in `failure`, when given.

// The bytes in a temporary file for the folder; empty path when nothing could be written.
QString stageBytes(const QString& folder, const QByteArray& bytes, QString* failure = nullptr);
// A copy of the regular file, with its permissions and times, in a temporary file for the folder;
// empty path when the copy failed. A read that hangs (a stalled mount) ends the copy after
// BoundedCopy's patience: "it took too long to read".
QString stageCopy(const QString& folder, const QString& source, QString* failure = nullptr);

// A copy of the item (a file, or a link kept as a link) with its permissions and times, staged
// for the folder as stageCopy stages (a link under a hidden name); empty path when the copy failed.
QString stageItemCopy(const QString& folder, const QString& source, QString* failure = nullptr);

// The file a writer makes at the path it is given (in the work folder), staged for the folder;
// empty when the writer or the staging failed.
QString stageWrittenFile(const QString& folder, const std::function<bool(const QString& path)>& write,
                         QString* failure = nullptr);

// Renames the staged file to the first free name in the folder; the final path, or empty (the
// temporary file removed) when it could not be placed.
QString place(const Staged& staged, const QString& folder, QString* failure = nullptr);
// Moves the file to the first free name in the folder without replacing anything (across file
// systems: a staged copy of the item, then the source removed, or the copy when the source cannot
// go); the final path, or empty. A file already in the folder under that name stays as it is.
QString moveToFreeName(const QString& source, const QString& folder, const QString& baseName,
                       const QString& extension, QString* failure = nullptr);
// Gives up a staged file that will not be placed.
void discard(const QString& stagedPath);

} // namespace OutputPlacing
