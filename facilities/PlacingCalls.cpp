#include "PlacingCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace PlacingCalls {

namespace {

Calls& calls()
{
    static Calls current = systemCalls();
    return current;
}

std::string nameOfUnnamed(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// Reads all of `from` into `to`; false with errno set.
bool copyAll(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

// Keeps errno across the clean-up after a failure.
int failWith(int error)
{
    errno = error;
    return -1;
}

// Copies the file into a new file at the target that no other file may stand at (an exclusive
// create), flushed to the disk; EEXIST when the name is taken.
int copyToNewFile(const char* from, const char* target)
{
    const int input = ::open(from, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (input < 0)
        return -1;
    if (::fstat(input, &info) != 0) {
        const int error = errno;
        ::close(input);
        return failWith(error);
    }
    const int output = ::open(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (output < 0) {
        const int error = errno;
        ::close(input);
        return failWith(error);
    }
    bool copied = copyAll(input, output) && ::fsync(output) == 0;
    int error = errno;
    if (::close(output) != 0 && copied) {
        copied = false;
        error = errno;
    }
    ::close(input);
    if (copied)
        return 0;
    // The file is ours, made just now: a half copy must not stay under the name.
    ::unlink(target);
    return failWith(error);
}

// Removes the old name once the file stands under the new one; where it cannot go, the new name
// goes again, so a move never leaves the file twice.
int removeOldName(const char* from, const char* target)
{
    if (::unlink(from) == 0)
        return 0;
    const int error = errno;
    ::unlink(target);
    return failWith(error);
}

} // namespace

Calls systemCalls()
{
    return {[](const char* from, const char* to) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); },
            [](const char* from, const char* to) { return ::link(from, to); },
            [](const char* folder) { return ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }};
}

void setCalls(const Calls& replacement)
{
    calls() = replacement;
}

bool unsupported(int error)
{
    // A kernel without unnamed files takes the flag for a folder's and answers EISDIR.
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EISDIR;
}

int openUnnamed(const char* folder)
{
    const int descriptor = calls().openUnnamed(folder);
    if (descriptor < 0)
        return -1;
    // Linking goes through the process's own name for the file; without /proc there is none.
    if (::access(nameOfUnnamed(descriptor).c_str(), F_OK) != 0) {
        ::close(descriptor);
        return failWith(EOPNOTSUPP);
    }
    return descriptor;
}

int linkUnnamed(int descriptor, const char* target)
{
    return ::linkat(AT_FDCWD, nameOfUnnamed(descriptor).c_str(), AT_FDCWD, target, AT_SYMLINK_FOLLOW);
}

int moveWithoutReplacing(const char* from, const char* target)
{
    if (calls().renameNoReplace(from, target) == 0)
        return 0;
    if (!unsupported(errno))
        return -1;
    if (calls().link(from, target) == 0)
        return removeOldName(from, target);
    // Some file systems answer EPERM for links they cannot make.
    if (!unsupported(errno) && errno != EPERM)
        return -1;
    if (copyToNewFile(from, target) != 0)
        return -1;
    return removeOldName(from, target);
}

bool writeAll(int descriptor, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace PlacingCalls
