#pragma once
// Opening a file for reading without ever waiting on it: a named pipe opened for reading waits
// for a writer for good, and a device may do anything when opened. Only a regular file is opened.

#include <optional>
#include <vips/vips8>

// A read-only descriptor of the regular file at `name` (close-on-exec). -1 with errno set when it
// cannot be opened; EINVAL when it is not a regular file, also when it was swapped for one that
// is not between the look and the open.
int openRegularFile(const char* name);

// The regular file at `name` open for the pixel library to read, through that one descriptor: its
// name is never opened again, nor probed by each loader in turn. Throws the library's error.
vips::VSource regularFileSource(const char* name);

// The image's header, read for one sequential pass through the opened `file`; through its name
// where no loader reads an opened file, `file` then let go. Throws the library's error.
vips::VImage sequentialHeader(std::optional<vips::VSource>& file, const char* name);
