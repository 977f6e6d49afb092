#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace gltest {

// The X server's GL driver is unloaded when the last window closes, and its
// thread-local block and the names of its frames with it: the leak checker
// then walks the stale block at exit, and reports the driver's own leftovers
// from an unknown module that no suppression can name. Tests that open a GL
// window keep the drivers loaded instead, once the first window is open.
inline void keepDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const size_t length = name ? std::strlen(name) : 0;
            if (length > 7 && std::strstr(name, "/dri/") && std::strcmp(name + length - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace gltest
