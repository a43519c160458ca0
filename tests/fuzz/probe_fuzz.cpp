// The header probe used to measure files before opening them: any bytes give a size or nothing.

#include "FuzzInput.h"
#include "Image.h"

TAVRIK_FUZZ_START

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<Size> probed = probeImageSize(FuzzInput::write("input", data, size));
    if (probed && (probed->width < 1 || probed->height < 1))
        abort();
    return 0;
}
