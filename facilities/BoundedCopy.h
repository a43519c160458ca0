#pragma once
// A regular file copied into an open descriptor with a bound on every call: an open or a read on
// a stalled mount never returns, and a run copying from one must still end. The copy goes on in
// a thread of its own, which a stalled call is left to; it writes through its own descriptor, so
// the caller can close its own and a late write lands in nothing the caller still uses.

#include <QByteArray>
#include <chrono>
#include <sys/stat.h>

namespace BoundedCopy {

struct Result {
    enum class Ending { Copied, NotOpened, ReadFailed, WriteFailed, ReadStalled, WriteStalled };
    Ending ending = Ending::Copied;
    int error = 0;            // errno of a failed open (EINVAL: not a regular file), read or write
    struct stat source {};    // the source's, once copied
};

// Copies all of the regular file at `source` (opened so that a pipe never holds it) to `to`,
// each call given `patience` (readPatience() when none) to return.
Result copyFile(const QByteArray& source, int to, std::chrono::milliseconds patience = std::chrono::milliseconds(0));

// How long one call may take: longer than any disk takes; only a call that hangs reaches it.
// Tests shorten it.
std::chrono::milliseconds readPatience();
void setReadPatience(std::chrono::milliseconds patience);

} // namespace BoundedCopy
