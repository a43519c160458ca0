#pragma once
// The one way a failure of the pixel library leaves the pixel layer: its reason logged once,
// named after the operation, and the library's error buffer cleared, so the next failure does
// not carry this one's message along. The buffer is the whole process's, not a thread's: work
// side by side can read another's message, which callers that run images at once guard against.

#include <new>
#include <string>
#include <vips/vips8>

// Answers the reason as it was logged, on one line.
std::string reportImagingFailure(const char* operation, const char* reason);

// Runs the operation; the library's error or exhausted memory is reported and gives the fallback.
template <typename Result, typename Operation>
Result guardImaging(const char* operation, Result fallback, Operation run)
{
    try {
        return run();
    } catch (const vips::VError& error) {
        reportImagingFailure(operation, error.what());
    } catch (const std::bad_alloc&) {
        reportImagingFailure(operation, "not enough memory");
    }
    return fallback;
}
