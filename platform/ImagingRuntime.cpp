#include "ImagingRuntime.h"

#include "Log.h"
#include "VectorCodeRelease.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vips/vips8>

namespace {

std::mutex budgetMutex;
int lonePipelineThreads = 1;
int pipelinesSideBySide = 0;
// A thread count the user set in the environment stands whatever runs.
bool threadsFixedByUser = false;

int cores()
{
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void applyThreadBudget()
{
    if (threadsFixedByUser)
        return;
    vips_concurrency_set(pipelinesSideBySide > 1 ? std::max(1, cores() / pipelinesSideBySide) : lonePipelineThreads);
}

} // namespace

void startImagingRuntime(const char* argv0)
{
    if (VIPS_INIT(argv0))
        vips_error_exit(nullptr);
    // Without this the library may hand back a cached image after a file was rewritten.
    vips_cache_set_max(0);
    if (!vectorCodeReleaseIsGuarded())
        logLine("Vector code is freed unguarded: pixel pipelines dropped at once on several threads may crash");
    // Files decode in order on one thread, so past a few workers a pipeline gains buffers, not
    // speed: half the cores keeps one photo as quick and leaves room for several at once.
    std::lock_guard lock(budgetMutex);
    threadsFixedByUser = std::getenv("VIPS_CONCURRENCY") != nullptr;
    lonePipelineThreads = std::max(2, cores() / 2);
    applyThreadBudget();
}

int pipelineThreadCount()
{
    return vips_concurrency_get();
}

SideBySidePipelines::SideBySidePipelines(int pipelines) : pipelines_(std::max(0, pipelines))
{
    std::lock_guard lock(budgetMutex);
    pipelinesSideBySide += pipelines_;
    applyThreadBudget();
}

SideBySidePipelines::~SideBySidePipelines()
{
    std::lock_guard lock(budgetMutex);
    pipelinesSideBySide -= pipelines_;
    applyThreadBudget();
}
