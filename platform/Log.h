#pragma once
// The system log: one free-form line per call, printf-style, no levels.

#include <functional>
#include <string>

[[gnu::format(printf, 1, 2)]] void logLine(const char* format, ...);

// Replaces where lines go (stderr and syslog by default); an empty function restores the default.
void setLogSink(std::function<void(const std::string&)> sink);
