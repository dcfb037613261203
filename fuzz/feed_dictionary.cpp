// The feed dictionary: any JSON document gives a dictionary whose entries
// each have a local file of their own, inside the feed directory.
#include <set>

#include "fuzz/feed_setup.h"
#include "fuzz/fuzz_input.h"
#include "services/data/feed_dictionary.h"
#include "platform/foundation/json.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ovl_fuzz::installation();
    const auto parsed = foundation::parseJson(ovl_fuzz::text(data, size));
    if (!parsed) return 0;
    const auto dictionary = ovl::OVLFeedDictionary::initWithDictionary(*parsed.value);
    std::set<std::filesystem::path> files;
    for (const auto& entry : dictionary->feedListEntries()) {
        const auto file = entry->applicationGroupLocalURL();
        if (!file) continue;
        require(files.insert(*file).second);
        const auto directory = file->parent_path();
        require(file->filename() != ".." && file->filename() != "." && !file->filename().empty());
        require(file->lexically_normal().parent_path() == directory.lexically_normal());
    }
    (void)dictionary->requiresApplicationUpdate("2.4.1");
    for (std::int32_t id : {-1, 0, 1, 2147483647}) {
        (void)dictionary->nextAiringsFeedURLForShowID(id);
        (void)dictionary->nextAiringsFeedURLForSeriesID(id);
        (void)dictionary->galleryFeedURLForShowID(id);
    }
    return 0;
}
