// Each feed loader of the catalogue store: the first byte picks the feed of
// the demo catalogue's dictionary, the rest is written as that feed's local
// file and loaded. A feed that cannot be read must fail with an error, and
// the store answers its queries afterwards whatever it loaded.
#include <fstream>

#include "fuzz/feed_setup.h"
#include "fuzz/fuzz_input.h"
#include "services/data/data_store.h"
#include "services/data/feed_dictionary.h"
#include "services/data/local_urls.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/json.h"

using ovl_fuzz::require;

namespace {

struct Store {
    std::shared_ptr<ovl::OVLDataStore> store;
    ovl::FeedListEntries entries;
};

Store& store()
{
    static Store shared = [] {
        ovl_fuzz::installation();
        std::ifstream in(ovl::OVLLocalURLs::ovl_includedDataDirectory() / "OVLFeed_Dictionary.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto parsed = foundation::parseJson(text);
        require(bool(parsed));
        Store made;
        made.store = ovl::OVLDataStore::create(ovl::OVLDataAPISynchronizer::create(), ovl::OVLUserDataProvider::init());
        std::optional<foundation::Error> error;
        require(made.store->synchronizer()->loadFeedDictionaryWithJSONObject(*parsed.value, &error));
        made.entries = made.store->synchronizer()->feedDictionary()->feedListEntries();
        require(!made.entries.empty());
        return made;
    }();
    return shared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    auto& [dataStore, entries] = store();
    const auto& entry = entries[data[0] % entries.size()];
    const auto file = entry->applicationGroupLocalURL();
    require(file.has_value());
    std::filesystem::create_directories(file->parent_path());
    {
        std::ofstream out(*file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    foundation::Error error;
    if (!dataStore->loadDataForFeedListEntry(entry, &error)) require(error.code() != 0);
    (void)dataStore->allVideoModels();
    (void)dataStore->allShowModels();
    (void)dataStore->allSeriesModels();
    (void)dataStore->allScheduleTimeslotModels();
    (void)dataStore->alphabeticallySortedTags();
    (void)dataStore->artifactModels();
    (void)dataStore->featuredShowAndSeriesModels();
    (void)dataStore->allPlaylistModels();
    return 0;
}
