#include "ProcessHeap.h"

#include <algorithm>
#include <malloc.h>
#include <thread>

void shareHeapsAmongThreads()
{
    // One heap per core: the threads of a batch run (a worker and its pipeline threads per item)
    // take turns on a heap's lock for every small object the pixel library makes, which with
    // two heaps left half the cores idle on small photos; the memory held grows with the heaps,
    // not with the threads, so it stays a bounded share of a run's work.
    mallopt(M_ARENA_MAX, std::max(2, int(std::thread::hardware_concurrency())));
}

void returnFreeHeapToSystem()
{
    malloc_trim(0);
}
