/*
 * Keeps one atomic flag, set and read from any thread, telling whether quitting has begun.
 */
#include "BatchQuit.h"

#include <atomic>

namespace BatchQuit {

namespace {

std::atomic<bool> quitBegun = false;

} // namespace

void setBegun(bool begun)
{
    quitBegun = begun;
}

bool begun()
{
    return quitBegun;
}

} // namespace BatchQuit
