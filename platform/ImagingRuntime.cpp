#include "ImagingRuntime.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vips/vips8>

void startImagingRuntime(const char* argv0)
{
    if (VIPS_INIT(argv0))
        vips_error_exit(nullptr);
    // Without this the library may hand back a cached image after a file was rewritten.
    vips_cache_set_max(0);
    // Files decode in order on one thread, so past a few workers a pipeline gains buffers, not
    // speed: half the cores keeps one photo as quick and leaves room for several at once.
    if (!std::getenv("VIPS_CONCURRENCY"))
        vips_concurrency_set(std::max(2, int(std::thread::hardware_concurrency()) / 2));
}
