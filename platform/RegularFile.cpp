#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularFile(const char* name)
{
    struct stat named {};
    if (::stat(name, &named) != 0)
        return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    // Without waiting, in case the name now stands for a pipe; the descriptor tells what was opened.
    const int descriptor = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat opened {};
    const bool known = ::fstat(descriptor, &opened) == 0;
    if (!known || !S_ISREG(opened.st_mode)) {
        const int error = known ? EINVAL : errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag is dropped so it means nothing later.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

vips::VSource regularFileSource(const char* name)
{
    const int descriptor = openRegularFile(name);
    if (descriptor < 0)
        throw vips::VError(std::string(name) + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno)));
    // The source reads through a copy of the descriptor.
    const auto closeDescriptor = [descriptor] { ::close(descriptor); };
    try {
        vips::VSource file = vips::VSource::new_from_descriptor(descriptor);
        closeDescriptor();
        return file;
    } catch (...) {
        closeDescriptor();
        throw;
    }
}

vips::VImage sequentialHeader(std::optional<vips::VSource>& file, const char* name)
{
    const auto sequential = [] { return vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL); };
    if (file && !vips_foreign_find_load_source(file->get_source())) {
        vips_error_clear();
        file.reset();
    }
    return file ? vips::VImage::new_from_source(*file, "", sequential()) : vips::VImage::new_from_file(name, sequential());
}
