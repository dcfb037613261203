// Searches the device's search index filled with the demo catalogue at
// load-test scale, the way the indexer fills it: every video, show and
// series, videos with their tag names as keywords.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "services/data/data_store.h"
#include "services/data/data_store_indexer.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/json.h"
#include "platform/searchindex/searchable_index.h"
#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/demo_package.h"

namespace {

namespace fs = std::filesystem;
using searchindex::SearchableItem;

template <typename Models, typename Attributes>
void addItems(std::vector<SearchableItem>& items, const char* domain, const Models& models, Attributes attributes)
{
    for (const auto& model : models)
        if (auto url = model->sharingURL()) items.push_back({url->absoluteString(), domain, attributes(*model)});
}

struct Fixture {
    Fixture()
    {
        root = fs::temp_directory_path() / ("ovl-search-benchmark-" + std::to_string(::getpid()));
        channel_service::installDemoPackage(root, channel_service::benchmarkScale());
        auto synchronizer = ovl::OVLDataAPISynchronizer::create();
        std::optional<foundation::Error> error;
        synchronizer->loadFeedDictionaryWithJSONObject(
            *foundation::parseJson(readFile(root / "resources" / "IncludedData" / "OVLFeed_Dictionary.json")).value,
            &error);
        store = ovl::OVLDataStore::create(synchronizer, ovl::OVLUserDataProvider::init());
        store->loadLocalData();
        index = std::make_shared<searchindex::SearchableIndex>(root / "index.sqlite");
        auto indexer = ovl::OVLDataStoreIndexer::initWithDataStore(store, index);
        using namespace ovl;
        addItems(items, OVLDataStoreIndexer::kVideosDomain, store->allVideoModels(),
                 [&](const OVLVideoModel& v) { return indexer->searchableItemAttributeSetForVideoModel(v); });
        addItems(items, OVLDataStoreIndexer::kShowsDomain, store->allShowModels(),
                 [&](const OVLShowModel& s) { return indexer->searchableItemAttributeSetForShowModel(s); });
        addItems(items, OVLDataStoreIndexer::kSeriesDomain, store->allSeriesModels(),
                 [&](const OVLSeriesModel& s) { return indexer->searchableItemAttributeSetForSeriesModel(s); });
        reindex();
    }
    ~Fixture() { fs::remove_all(root); }

    static std::string readFile(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Clears the domains and indexes everything again, as a feed load does.
    void reindex()
    {
        std::promise<void> deleted, indexed;
        index->deleteSearchableItemsWithDomainIdentifiers({"videos", "shows", "series"},
                                                          [&](const auto&) { deleted.set_value(); });
        index->indexSearchableItems(items, [&](const auto&) { indexed.set_value(); });
        deleted.get_future().get();
        indexed.get_future().get();
    }

    std::size_t search(const std::string& text)
    {
        std::promise<std::size_t> found;
        index->searchItemsMatchingText(text, 50, [&](const auto& result, const auto&) { found.set_value(result.size()); });
        return found.get_future().get();
    }

    fs::path root;
    std::shared_ptr<ovl::OVLDataStore> store;
    std::shared_ptr<searchindex::SearchableIndex> index;
    std::vector<SearchableItem> items;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

std::string manyWords(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += (i % 2 ? " the" : " harbour") + std::to_string(i % 7);
    return text;
}

void BM_Search(benchmark::State& state, std::string text)
{
    auto& f = fixture();
    std::size_t found = 0;
    for (auto _ : state) found = f.search(text);
    state.counters["items"] = static_cast<double>(f.items.size());
    state.counters["found"] = static_cast<double>(found);
}

// A search issued while a re-index of the whole catalogue is running.
void BM_SearchDuringReindex(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        std::promise<void> indexed;
        f.index->indexSearchableItems(f.items, [&](const auto&) { indexed.set_value(); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.search("harbour"));
        state.PauseTiming();
        indexed.get_future().get();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Search, rare_word, std::string("observatory"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, frequent_word, std::string("lighthouse"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, the, std::string("the"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, completion_k, std::string("k"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, completion_t, std::string("t"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, two_words, std::string("the harbour"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, words_200, manyWords(200))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, words_1000, manyWords(1000))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchDuringReindex)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
