#include "ImagingRuntime.h"

#include <vips/vips8>

void startImagingRuntime(const char* argv0)
{
    if (VIPS_INIT(argv0))
        vips_error_exit(nullptr);
    // Without this the library may hand back a cached image after a file was rewritten.
    vips_cache_set_max(0);
}
