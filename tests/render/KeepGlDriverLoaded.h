#pragma once

#include <cstring>
#include <dlfcn.h>
#include <link.h>

// Keeps the loaded Mesa DRI driver mapped until the process ends. The GL
// library unloads it when the display closes, before the leak checker runs;
// the checker then cannot name the driver's own process-lifetime allocations
// and so cannot suppress them. Call while a context exists or has existed.
inline void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
