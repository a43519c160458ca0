// Any bytes dropped on Tavrik as an image file: the load and, when it succeeds, the decode of its
// pixels never crash, and a loaded image has the size its header promised.

#include "FuzzInput.h"
#include "Image.h"

TAVRIK_FUZZ_START

// Decoding near the program's pixel limit takes seconds per input; the fuzzer learns more from
// many small images, and the limit itself is exercised by fromFile refusing the header.
constexpr double kLargestDecodedHere = 4'000'000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::shared_ptr<Image> image = Image::fromFile(FuzzInput::write("input", data, size));
    if (!image)
        return 0;
    const Size pixels = image->pixelSize();
    if (!isWithinPixelLimit(pixels.width, pixels.height) || pixels.width < 1 || pixels.height < 1)
        abort();
    if (pixels.width * pixels.height > kLargestDecodedHere)
        return 0;
    try {
        const vips::VImage& decoded = image->firstBitmap()->pixels();
        if (decoded.width() != int(pixels.width) || decoded.height() != int(pixels.height) || decoded.bands() < 3)
            abort();
    } catch (const vips::VError&) {
        // Damaged pixel data: the caller's message, not a crash.
        vips_error_clear();
    }
    return 0;
}
