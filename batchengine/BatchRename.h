#pragma once
// Batch rename: new names from a prefix, a new name (or the old base name) and a suffix, each
// file copied or moved under its name, made free, into one folder. No widgets.

#include "BatchOutcome.h"

#include <QString>
#include <QStringList>

namespace BatchRename {

struct Request {
    QString prefix;
    QString name;    // empty keeps each file's own base name
    QString suffix;
    bool move = false;
};

// Why the texts cannot make file names, or empty when they can: a folder separator, or a whole
// name of "." or "..", would put the file outside the chosen folder; a control character or
// texts longer than a file name can be make no name a user can use.
QString refusalFor(const Request& request);

// The base name a file gets, before it is made free.
QString baseNameFor(const Request& request, const QString& path);

// The final paths, in list order, and the files that could not be copied or moved.
BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request);

} // namespace BatchRename
