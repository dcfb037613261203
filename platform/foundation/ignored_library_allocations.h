#pragma once

// LeakSanitizer ignores what this thread allocates while one of these lives:
// for the few library calls whose allocations stay in use for the whole
// process where the leak check cannot see them (fontconfig's default
// configuration, whose parts refer to each other by offsets). A leak of ours
// through the same library anywhere else is still reported. Without the
// sanitizer it does nothing.
#if defined(__SANITIZE_ADDRESS__)
#define OVL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVL_LEAK_CHECKED 1
#endif
#endif

#ifdef OVL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace foundation {

class IgnoredLibraryAllocations {
public:
#ifdef OVL_LEAK_CHECKED
    IgnoredLibraryAllocations() { __lsan_disable(); }
    ~IgnoredLibraryAllocations() { __lsan_enable(); }
#else
    IgnoredLibraryAllocations() {}
#endif
    IgnoredLibraryAllocations(const IgnoredLibraryAllocations&) = delete;
    IgnoredLibraryAllocations& operator=(const IgnoredLibraryAllocations&) = delete;
};

}  // namespace foundation
