// The feed dictionary: any JSON document gives a dictionary whose entries
// each have a local file of their own, inside the feed directory.
#include <set>

#include "fuzz/feed_setup.h"
#include "fuzz/fuzz_input.h"
#include "services/data/feed_dictionary.h"
#include "services/data/local_urls.h"
#include "platform/foundation/json.h"

using ovl_fuzz::require;

// Text that isn't JSON is dropped; any other document becomes a dictionary whose entries' files
// are checked against one another and against the feed directory, after which lookups run with
// their results ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ovl_fuzz::installation();
    // Resolved on the first run only, after installation() has set OVL_HOME.
    static const auto feedDirectory =
        ovl::OVLLocalURLs::ovl_localFeedURLWithFileName("probe.json", false)->parent_path().lexically_normal();
    const auto parsed = foundation::parseJson(ovl_fuzz::text(data, size));
    if (!parsed) return 0;
    const auto dictionary = ovl::OVLFeedDictionary::initWithDictionary(*parsed.value);
    std::set<std::filesystem::path> files;
    for (const auto& entry : dictionary->feedListEntries()) {
        const auto file = entry->applicationGroupLocalURL();
        if (!file) continue;
        // insert() reports false for a path already in the set, so two entries sharing a file
        // abort.
        require(files.insert(*file).second);
        require(file->filename() != ".." && file->filename() != "." && !file->filename().empty());
        // Normalised first, so "../x.json" counts as one level up and fails, as does "a/x.json".
        require(file->lexically_normal().parent_path() == feedDirectory);
    }
    (void)dictionary->requiresApplicationUpdate("2.4.1");
    // Negative, zero, ordinary and largest 32-bit ids; these calls need only return.
    for (std::int32_t id : {-1, 0, 1, 2147483647}) {
        (void)dictionary->nextAiringsFeedURLForShowID(id);
        (void)dictionary->nextAiringsFeedURLForSeriesID(id);
        (void)dictionary->galleryFeedURLForShowID(id);
    }
    return 0;
}
