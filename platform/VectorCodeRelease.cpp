#include "VectorCodeRelease.h"

#include <dlfcn.h>

extern "C" {

// Declared here rather than taken from the generator's headers: only these three are needed.
struct _OrcProgram;

void orc_program_free(_OrcProgram* program)
{
    using Free = void (*)(_OrcProgram*);
    using Lock = void (*)();
    static const auto realFree = reinterpret_cast<Free>(dlsym(RTLD_NEXT, "orc_program_free"));
    static const auto lock = reinterpret_cast<Lock>(dlsym(RTLD_DEFAULT, "orc_global_mutex_lock"));
    static const auto unlock = reinterpret_cast<Lock>(dlsym(RTLD_DEFAULT, "orc_global_mutex_unlock"));
    if (!realFree)
        return;
    if (lock && unlock)
        lock();
    realFree(program);
    if (lock && unlock)
        unlock();
}

} // extern "C"

bool vectorCodeReleaseIsGuarded()
{
    // The pixel library calls whichever definition the program's symbol table offers first.
    return dlsym(RTLD_DEFAULT, "orc_program_free") == reinterpret_cast<void*>(&orc_program_free);
}
