/*
 * The first caller loads the configuration while other callers wait inside call_once, so each
 * returns only once it is loaded.
 */
#include "platform/ui/fontconfig_defaults.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "platform/foundation/ignored_library_allocations.h"

namespace ui {

void loadFontconfigDefaults()
{
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        const foundation::IgnoredLibraryAllocations processLongConfiguration;
        FcInit();
    });
}

}  // namespace ui
