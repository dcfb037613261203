// Builds the catalogue store from the demo catalogue at load-test scale and,
// in the same run, parses the same feed files with jsoncpp alone, so the
// store's cost over the bare parse can be read off directly.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <json/json.h>

#include "services/data/data_store.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/json.h"
#include "platform/foundation/json_reader.h"
#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/demo_package.h"

namespace {

namespace fs = std::filesystem;

// A package whose IncludedData holds the demo feeds at the benchmark's scale,
// and an empty installation beside it.
struct Fixture {
    Fixture()
    {
        root = fs::temp_directory_path() / ("ovl-benchmark-" + std::to_string(::getpid()));
        channel_service::installDemoPackage(root, channel_service::benchmarkScale());
        for (const auto& entry : fs::directory_iterator(root / "resources" / "IncludedData"))
            if (entry.path().filename() != "OVLFeed_Dictionary.json") feeds.push_back(entry.path());
        dictionary = *foundation::parseJson(read(root / "resources" / "IncludedData" / "OVLFeed_Dictionary.json")).value;
    }
    ~Fixture() { fs::remove_all(root); }

    static std::string read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    fs::path root;
    std::vector<fs::path> feeds;
    foundation::Value dictionary;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_BareJsonParse(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        for (const auto& feed : f.feeds) {
            const std::string text = Fixture::read(feed);
            Json::CharReaderBuilder builder;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            Json::Value root;
            std::string errors;
            reader->parse(text.data(), text.data() + text.size(), &root, &errors);
            benchmark::DoNotOptimize(root);
        }
    }
}

// The same feeds read into foundation::Value: parseJson (simdjson) and the
// exact reader it falls back to for what simdjson refuses.
template <typename Read>
void parseEveryFeed(benchmark::State& state, Read read)
{
    auto& f = fixture();
    for (auto _ : state) {
        for (const auto& feed : f.feeds) {
            const std::string text = Fixture::read(feed);
            auto parsed = read(text);
            benchmark::DoNotOptimize(parsed);
        }
    }
}

void BM_ValueParse(benchmark::State& state)
{
    parseEveryFeed(state, [](const std::string& text) { return foundation::parseJson(text); });
}

void BM_ExactReaderParse(benchmark::State& state)
{
    parseEveryFeed(state, [](const std::string& text) { return foundation::readJsonDocument(text); });
}

void BM_CatalogueStoreLoad(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto synchronizer = ovl::OVLDataAPISynchronizer::create();
        std::optional<foundation::Error> error;
        synchronizer->loadFeedDictionaryWithJSONObject(f.dictionary, &error);
        auto store = ovl::OVLDataStore::create(synchronizer, ovl::OVLUserDataProvider::init());
        state.ResumeTiming();
        store->loadLocalData();
        benchmark::ClobberMemory();
        state.PauseTiming();
        state.counters["videos"] = static_cast<double>(store->allVideoModels().size());
        store.reset();
        synchronizer.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactReaderParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueStoreLoad)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
