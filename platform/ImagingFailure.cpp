#include "ImagingFailure.h"

#include "Log.h"

#include <string>

std::string reportImagingFailure(const char* operation, const char* reason)
{
    // The library's message may span several lines; the log keeps one line per failure.
    std::string line = reason ? reason : "";
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    if (line.empty())
        line = "unknown reason";
    logLine("%s failed: %s", operation, line.c_str());
    vips_error_clear();
    return line;
}
