// Searches the device's search index filled with the demo catalogue at
// load-test scale, the way the indexer fills it: every video, show and
// series, videos with their tag names as keywords. The rare, frequent and
// two-word queries are taken from the titles of that catalogue, and every
// query must find something (a query that finds nothing is reported as an
// error, not timed).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <map>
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

// Takes the domain's models as pointer-like elements. A model whose sharingURL() is empty is
// skipped before its attributes are built, so items can hold fewer entries than the store has
// models.
template <typename Models, typename Attributes>
void addItems(std::vector<SearchableItem>& items, const char* domain, const Models& models, Attributes attributes)
{
    for (const auto& model : models)
        if (auto url = model->sharingURL()) items.push_back({url->absoluteString(), domain, attributes(*model)});
}

// The catalogue on disk, the store loaded from it and the index filled from the store. The
// constructor's order matters: the package must be installed before its dictionary is read, and
// the dictionary must be in the synchronizer before the store loads. The items are kept so that
// they can be indexed again without asking the store.
struct Fixture {
    Fixture()
    {
        // The process id keeps two runs at the same time out of each other's directory.
        root = fs::temp_directory_path() / ("ovl-search-benchmark-" + std::to_string(::getpid()));
        channel_service::installDemoPackage(root, channel_service::benchmarkScale());
        auto synchronizer = ovl::OVLDataAPISynchronizer::create();
        std::optional<foundation::Error> error;
        synchronizer->loadFeedDictionaryWithJSONObject(
            *foundation::parseJson(readFile(root / "resources" / "IncludedData" / "OVLFeed_Dictionary.json")).value,
            &error);
        store = ovl::OVLDataStore::create(synchronizer, ovl::OVLUserDataProvider::init());
        store->loadLocalData();
        // The database lies under root, so the destructor's remove_all takes it away with the
        // package.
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

    // Reads the bytes unchanged, whitespace included. A file that can't be opened gives an empty
    // string.
    static std::string readFile(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Clears the domains and indexes everything again, as a feed load does.
    void reindex()
    {
        // Both callbacks hold references to these locals, so the function must not return before
        // both futures are ready.
        std::promise<void> deleted, indexed;
        index->deleteSearchableItemsWithDomainIdentifiers({"videos", "shows", "series"},
                                                          [&](const auto&) { deleted.set_value(); });
        // Issued without waiting for the deletion to report back, so the outcome relies on the
        // index taking requests in the order given: a deletion carried out last would empty the
        // domains just filled.
        index->indexSearchableItems(items, [&](const auto&) { indexed.set_value(); });
        deleted.get_future().get();
        indexed.get_future().get();
    }

    // Turns the callback into a blocking call, so a timed search includes the hand-over of its
    // result. The callback must run exactly once: a second set_value would throw, and without a
    // first one get() would wait forever.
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
    // Built by the first call and shared by every benchmark; destroyed at normal exit, which
    // removes the directory.
    static Fixture instance;
    return instance;
}


// Splits at every character that is not a letter or digit: "Don't Look 2" gives "don", "t",
// "look", "2".
std::vector<std::string> lowercaseWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise be lost. The unsigned type matters
    // because isalnum and tolower are undefined for negative values.
    for (unsigned char c : text + " ") {
        if (std::isalnum(c)) {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Queries drawn from the catalogue's titles: the rarest word of eight
// letters or more, the most frequent word of four letters or more, the most
// frequent pair of neighbouring words, and a title of three words or more
// (to repeat into a long text).
struct CatalogueQueries {
    // The three word queries are in lower case, while title keeps its original spelling. Each
    // stays empty when no title qualifies.
    std::string rareWord;
    std::string frequentWord;
    std::string twoWords;
    std::string title;
};

// A text of `count` words: the title's words over and over.
std::string manyWords(const std::string& title, int count)
{
    const auto words = lowercaseWords(title);
    std::string text;
    // Five words from "One Two Three" give " one two three one two". The title must hold at least
    // one word, since the index is taken modulo their number.
    for (int i = 0; i < count; ++i) text += " " + words[std::size_t(i) % words.size()];
    return text;
}

CatalogueQueries queriesFromTitles(const std::vector<SearchableItem>& items)
{
    // The sorted maps make the choice repeatable: among equal counts the alphabetically first
    // entry wins, because the comparisons below are strict.
    std::map<std::string, int> words;
    std::map<std::string, int> pairs;
    CatalogueQueries queries;
    for (const auto& item : items) {
        const auto title = lowercaseWords(item.attributeSet.title);
        if (queries.title.empty() && title.size() >= 3) queries.title = item.attributeSet.title;
        for (std::size_t i = 0; i < title.size(); ++i) {
            ++words[title[i]];
            // Pairs stay within one title: "new york new york" counts "new york" twice and "york
            // new" once.
            if (i > 0) ++pairs[title[i - 1] + " " + title[i]];
        }
    }
    int rare = 0, frequent = 0, pair = 0;
    for (const auto& [word, count] : words) {
        // Words with digits are passed over here but can still appear in a pair.
        if (!std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c); })) continue;
        // A rare of 0 means no candidate yet, as every stored count is at least 1. Counts of 3, 1
        // and 1 in map order leave the second word chosen.
        if (word.size() >= 8 && (rare == 0 || count < rare)) rare = count, queries.rareWord = word;
        if (word.size() >= 4 && count > frequent) frequent = count, queries.frequentWord = word;
    }
    for (const auto& [words2, count] : pairs)
        if (count > pair) pair = count, queries.twoWords = words2;
    return queries;
}

void BM_Search(benchmark::State& state, std::string text)
{
    auto& f = fixture();
    // This untimed search also builds the fixture if nothing has yet.
    std::size_t found = f.search(text);
    if (found == 0) {
        // Cut to 40 characters because the generated queries run to a thousand words.
        state.SkipWithError(("\"" + text.substr(0, 40) + "\" finds nothing in the catalogue").c_str());
        return;
    }
    for (auto _ : state) found = f.search(text);
    state.counters["items"] = static_cast<double>(f.items.size());
    state.counters["found"] = static_cast<double>(found);
}

// A search issued while a re-index of the whole catalogue is running.
void BM_SearchDuringReindex(benchmark::State& state, std::string text)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        std::promise<void> indexed;
        // Adds the items again without deleting first, unlike reindex(). Handing them over is
        // untimed; the search below is what the clock sees.
        f.index->indexSearchableItems(f.items, [&](const auto&) { indexed.set_value(); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.search(text));
        state.PauseTiming();
        // Waits because the callback refers to this iteration's promise, and so that unfinished
        // indexing doesn't pile up into the next iteration.
        indexed.get_future().get();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the fixture before any benchmark runs, which keeps that work out of the timings. The
    // queries must be known here because they form part of the benchmark names.
    const CatalogueQueries queries = queriesFromTitles(fixture().items);
    const std::vector<std::pair<std::string, std::string>> searches = {
        {"rare_word/" + queries.rareWord, queries.rareWord},
        {"frequent_word/" + queries.frequentWord, queries.frequentWord},
        {"two_words/" + queries.twoWords, queries.twoWords},
        {"trailer", "trailer"},
        {"sneak_peek", "sneak peek"},
        {"the", "the"},
        {"completion_k", "k"},
        {"completion_t", "t"},
        {"words_200", manyWords(queries.title, 200)},
        {"words_1000", manyWords(queries.title, 1000)},
    };
    for (const auto& [name, text] : searches)
        benchmark::RegisterBenchmark(("BM_Search/" + name).c_str(), BM_Search, text)->Unit(benchmark::kMillisecond);
    // The fixed five iterations bound the run: each one indexes the whole catalogue untimed, and
    // the library would otherwise repeat that until enough search time had added up.
    benchmark::RegisterBenchmark(("BM_SearchDuringReindex/" + queries.frequentWord).c_str(), BM_SearchDuringReindex,
                                 queries.frequentWord)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
