#include "platform/ui/font_caches_at_exit.h"

#if defined(__SANITIZE_ADDRESS__)
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <mutex>
#endif

namespace ui {

#if defined(__SANITIZE_ADDRESS__)
namespace {

// Runs after the destructors of the statics registered later (the shared
// font library, the application with its views and their text layouts) and
// before LeakSanitizer's check, which the sanitizer's runtime registered
// first. pango's default font map is the main thread's, on which exit runs.
void releaseFontCaches()
{
    pango_cairo_font_map_set_default(nullptr);
    FcFini();
}

}  // namespace

void releaseFontCachesAtExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(releaseFontCaches); });
}
#else
void releaseFontCachesAtExit() {}
#endif

}  // namespace ui
