// Leaks of our own code planted where an allocation passes through a library
// whose allocations the address build once suppressed as a whole module:
// `planted_leaks <case>` leaks an object it had the library make, after the
// font library's construction has loaded fontconfig's caches the way the
// application does, and LeakSanitizer must report it with the suppressions
// in place.
#include <expat.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/foundation/ignored_library_allocations.h"

namespace {

// Loaded as the toolkit's font library does: what fontconfig keeps for the
// whole process is not reported.
void loadFontconfigLikeTheFontLibrary()
{
    const foundation::IgnoredLibraryAllocations fontconfigCaches;
    FcInit();
}

// Each object is made and then forgotten on a thread that has ended, so no
// pointer to it remains in a register or on a stack LeakSanitizer scans.
void plantedFontconfigLeak()
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("planted"));
}

void plantedExpatLeak()
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_Parse(parser, "<planted/>", 10, XML_TRUE);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: planted_leaks leak-fontconfig|leak-expat\n");
        return 2;
    }
    loadFontconfigLikeTheFontLibrary();
    if (std::strcmp(argv[1], "leak-fontconfig") == 0) {
        std::thread(plantedFontconfigLeak).join();
    } else if (std::strcmp(argv[1], "leak-expat") == 0) {
        std::thread(plantedExpatLeak).join();
    } else {
        std::fprintf(stderr, "no such case: %s\n", argv[1]);
        return 2;
    }
    return 0;
}
