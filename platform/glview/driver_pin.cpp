/*
 * Opens the first software driver that loads, by absolute path or bare name, and leaves it pinned.
 */
#include "platform/glview/driver_pin.h"

#include <dlfcn.h>

#include <initializer_list>

namespace glview {

void keepDriverLoaded()
{
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE) != nullptr) {
            return;
        }
    }
}

}  // namespace glview
