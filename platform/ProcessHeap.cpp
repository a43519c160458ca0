#include "ProcessHeap.h"

#include <malloc.h>

void shareHeapsAmongThreads()
{
    // Two heaps are as quick as one per thread for pixel work, whose large buffers make few calls.
    mallopt(M_ARENA_MAX, 2);
}

void returnFreeHeapToSystem()
{
    malloc_trim(0);
}
