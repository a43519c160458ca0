#pragma once
// The file-system calls that Tavrik's self-named outputs are written and named with, and their stand-ins
// where a file system lacks one: a no-replace rename (else a hard link and the old name removed,
// else a copy into a file created exclusively), and unnamed files (O_TMPFILE) that get a name
// only once whole. Each answers as a system call does: 0 or a descriptor, or -1 with errno set.

#include <QtGlobal>

namespace PlacingCalls {

struct Calls {
    int (*renameNoReplace)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    // A new unnamed file for writing in the folder.
    int (*openUnnamed)(const char* folder);
};
Calls systemCalls();
// Tests play file systems that lack a call.
void setCalls(const Calls& calls);

// The error a file system gives for a call it does not have.
bool unsupported(int error);

// An unnamed file for writing in the folder, with the mode the user's umask leaves; -1 (errno set) where
// the file system has none or the folder takes no file.
int openUnnamed(const char* folder);
// Gives the unnamed file the name; EEXIST when it is taken. The descriptor stays open.
int linkUnnamed(int descriptor, const char* target);
// Gives the file at `from` the target's name without replacing anything; EEXIST when taken.
int moveWithoutReplacing(const char* from, const char* target);

// Writes all the bytes; false with errno set when the file took fewer.
bool writeAll(int descriptor, const char* data, qsizetype size);

} // namespace PlacingCalls
