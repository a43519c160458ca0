/*
 * Formats each line printf-style into a string, then hands it under one mutex to a replaceable
 * sink. setLogSink swaps that sink under the same mutex. With no sink set, a line goes to stderr,
 * led by the application name, and to syslog.
 */
#include "Log.h"

#include <QCoreApplication>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <syslog.h>

namespace {

std::mutex sinkMutex;
std::function<void(const std::string&)> customSink;

void writeToSystem(const std::string& line)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), line.c_str());
    syslog(LOG_USER | LOG_NOTICE, "%s", line.c_str());
}

} // namespace

void logLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call consumes its va_list, so it uses a copy and keeps the original for the
    // write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    // Held while the sink runs, so lines from several threads never interleave.
    std::lock_guard lock(sinkMutex);
    if (customSink)
        customSink(line);
    else
        writeToSystem(line);
}

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(sinkMutex);
    customSink = std::move(sink);
}
