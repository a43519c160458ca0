#pragma once
// Starts the pixel library once per process, before the first image is touched.

void startImagingRuntime(const char* argv0);
