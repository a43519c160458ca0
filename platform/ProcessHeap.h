#pragma once
// How the process's heap holds memory. Freed pixel buffers stay with the heap that served them,
// so a heap per thread turns a few hundred megabytes of work into gigabytes of resident memory.

// Serves every thread from a few shared heaps, one per core. Call first thing in main, before any
// thread starts: a thread that has allocated keeps the heap it got.
void shareHeapsAmongThreads();

// Hands the heap's free pages back to the system, after a burst of work that will not recur soon.
void returnFreeHeapToSystem();
