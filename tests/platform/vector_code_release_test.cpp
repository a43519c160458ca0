#include "VectorCodeRelease.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <vips/vips8>

using vips::VImage;

// A batch builds and drops a resampling pipeline per photo on every worker. Each build compiles
// vector code and each drop frees it; unguarded, this crashed within seconds nearly every run.
TEST(VectorCodeRelease, PipelinesBuiltAndDroppedOnManyThreadsAtOnceLeaveTheCodeStoreWhole)
{
    ASSERT_TRUE(vectorCodeReleaseIsGuarded());
    constexpr int kThreads = 16;
    constexpr int kPipelinesEach = 400;
    std::vector<std::thread> workers;
    std::vector<double> lastMeans(kThreads);
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &lastMeans] {
            for (int i = 0; i < kPipelinesEach; ++i) {
                const VImage grey = VImage::black(64 + i % 7, 48 + i % 5, VImage::option()->set("bands", 3)) + (t * 8 + 40);
                const VImage resized = grey.cast(VIPS_FORMAT_UCHAR).resize(0.37 + (i % 3) * 0.1);
                if (i + 1 == kPipelinesEach)
                    lastMeans[size_t(t)] = resized.avg();
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_NEAR(lastMeans[size_t(t)], t * 8 + 40, 1.0) << "thread " << t;
}
