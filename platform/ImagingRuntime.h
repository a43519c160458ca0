#pragma once
// Starts the pixel library once per process, before the first image is touched, and shares the
// cores among the pixel pipelines that run at once.

void startImagingRuntime(const char* argv0);

// Threads a pixel pipeline started now works on.
int pipelineThreadCount();

// While one lives, `pipelines` more pipelines run side by side: each pipeline started meanwhile
// gets the cores divided among all that run so (at least one thread), instead of the threads a
// lone image gets. Pipelines already running keep their threads.
class SideBySidePipelines {
public:
    explicit SideBySidePipelines(int pipelines);
    ~SideBySidePipelines();
    SideBySidePipelines(const SideBySidePipelines&) = delete;
    SideBySidePipelines& operator=(const SideBySidePipelines&) = delete;

private:
    int pipelines_;
};
