// Entry points of a library loaded at run time with dlopen (Linux).
#pragma once

#include <dlfcn.h>

// Sets `entry` to `name` in `library` (dlopen's handle) as `entry`'s function type; false when the
// library has no such name.
template <class Fn> bool FindEntry(void* library, Fn& entry, const char* name) {
    // dlsym gives a data pointer; the cast goes through void(*)(), which stands for any function type.
    entry = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(dlsym(library, name)));
    return entry != nullptr;
}
