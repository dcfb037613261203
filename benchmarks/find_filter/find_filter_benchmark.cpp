// Filters the A-Z list of the demo catalogue at load-test scale once per
// keystroke, as the Find screen does (search, then the collation's
// sections sorted by sort title, over the list prepared when the screen
// loaded), and, in the same run, the same filter and sort done on a plain
// vector of the same search texts (fold, compare, collate per keystroke). A third case types into the
// screen itself and draws the frame after each keystroke.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "phone/browse/find_by_az_table_view_controller.h"
#include "phone/browse/show_list_content.h"
#include "services/data/data_store.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/collation.h"
#include "platform/foundation/json.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "tools/channel-service/demo_package.h"

namespace {

namespace fs = std::filesystem;

// What the viewer types, one keystroke per entry: a word, back to nothing, another.
const std::vector<std::string>& keystrokes()
{
    // Built once, on the first call. Each word is typed up to its full length and then deleted
    // back to its first letter: "reef" gives r, re, ree, reef, ree, re, r. The three words make 33
    // + 7 + 21 = 61 entries.
    static const std::vector<std::string> terms = [] {
        std::vector<std::string> all;
        for (const std::string word : {"secrets of saturn", "reef", "roman roads"}) {
            for (std::size_t n = 1; n <= word.size(); ++n) all.push_back(word.substr(0, n));
            for (std::size_t n = word.size(); n-- > 1;) all.push_back(word.substr(0, n));
        }
        return all;
    }();
    return terms;
}

// Loads the catalogue once for all cases and prepares both forms of it: the search list for the
// real filter and the bare texts for the plain one. None of this falls inside a timed keystroke.
struct Fixture {
    Fixture()
    {
        const fs::path source = foundation::resourceDirectory();
        // The process id in the name keeps two runs at the same time out of each other's
        // directory.
        root = fs::temp_directory_path() / ("ovl-find-benchmark-" + std::to_string(::getpid()));
        // Has to come before the links below, because creating a link in root/resources fails
        // while that directory does not exist.
        const fs::path feeds = channel_service::installDemoPackage(root, channel_service::benchmarkScale());
        for (const char* folder : {"fonts", "images"}) fs::create_directory_symlink(source / folder, root / "resources" / folder);
        auto store = ovl::OVLDataStore::sharedDataStore();
        std::optional<foundation::Error> error;
        std::ifstream in(feeds / "OVLFeed_Dictionary.json", std::ios::binary);
        const auto dictionary = foundation::parseJson(std::string(std::istreambuf_iterator<char>(in), {}));
        // The dictionary goes in before the local data is loaded, and the models are read only
        // after both steps.
        store->synchronizer()->loadFeedDictionaryWithJSONObject(*dictionary.value, &error);
        store->loadLocalData();
        auto series = store->allSeriesModels();
        auto shows = store->allShowModels();
        rows = ovl::ovlDistinctUnion(ovl::OVLContentRows(series.begin(), series.end()),
                                     ovl::OVLContentRows(shows.begin(), shows.end()));
        list = ovl::OVLContentSearchList(rows, ovl::OVLCollationKey::SearchSortTitle);
        // One text per row, in row order, so both filters search the same number of items.
        for (const auto& row : rows) texts.push_back(ovl::ovlSearchString(*row));
    }
    ~Fixture() { fs::remove_all(root); }

    fs::path root;
    ovl::OVLContentRows rows;
    ovl::OVLContentSearchList list;
    std::vector<std::string> texts;
};

Fixture& fixture()
{
    // Made on the first call and destroyed at normal program exit, which is when the temporary
    // directory is removed.
    static Fixture instance;
    return instance;
}

// Sorts the caller's times in place, so their keystroke order is lost. There must be at least one
// time. For an even count the upper of the two middle values is taken: with 300 times, index 150,
// the 151st smallest.
void report(benchmark::State& state, std::vector<double>& times, std::size_t items)
{
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["items"] = static_cast<double>(items);
}

// Runs the body once per iteration with the next term and times it with its own clock. The median
// and worst therefore leave out the term lookup and the storing of times, which the library's own
// mean includes.
template <class Body>
void perKeystroke(benchmark::State& state, std::size_t items, Body body)
{
    std::vector<double> times;
    std::size_t next = 0;
    for (auto _ : state) {
        // Wraps around at the end of the terms: 300 iterations make four full passes of 61 and
        // then 56 more keystrokes.
        const std::string& term = keystrokes()[next++ % keystrokes().size()];
        const auto start = std::chrono::steady_clock::now();
        body(term);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    report(state, times, items);
}

void BM_FilterAToZList(benchmark::State& state)
{
    const auto& list = fixture().list;
    perKeystroke(state, list.rows().size(), [&](const std::string& term) {
        // The result is local to the body, so freeing it counts towards the keystroke too.
        auto sections = list.sectionsMatching(term, std::nullopt);
        benchmark::DoNotOptimize(sections);
    });
}

void BM_FilterPlainStrings(benchmark::State& state)
{
    const auto& texts = fixture().texts;
    perKeystroke(state, texts.size(), [&](const std::string& term) {
        // Holds pointers into the fixture's texts instead of copies. They stay valid because the
        // texts do not change after the fixture is built.
        std::vector<const std::string*> found;
        for (const auto& text : texts)
            if (foundation::containsString(text, term, foundation::kCaseInsensitive | foundation::kDiacriticInsensitive))
                found.push_back(&text);
        // Collates two whole strings at every comparison, so short terms with many matches cost
        // the most here.
        std::sort(found.begin(), found.end(),
                  [](const std::string* a, const std::string* b) { return foundation::localizedCompare(*a, *b) < 0; });
        benchmark::DoNotOptimize(found);
    });
}

void BM_TypeIntoAToZScreen(benchmark::State& state)
{
    // Called for its effect alone: the shared data store must be filled before the screen is made.
    fixture();
    auto screen = std::make_shared<ovl::OVLFindByAZTableViewController>();
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    window->makeKeyAndVisible();
    window->setRootViewController(screen);
    window->layoutIfNeeded();
    // The viewer has seen the screen before typing into it.
    benchmark::DoNotOptimize(ui::Renderer::renderImage(*window->layer(), 2));
    perKeystroke(state, fixture().rows.size(), [&](const std::string& term) {
        // The change handler is called by hand after the text is set; the reload and layout then
        // come before the drawing, so that the frame shows the new results.
        screen->searchTextField()->setText(term);
        screen->handleSearchTextFieldChange();
        screen->tableView()->reloadData();
        window->layoutIfNeeded();
        auto frame = ui::Renderer::renderImage(*window->layer(), 2);
        benchmark::DoNotOptimize(frame);
    });
}

}  // namespace

// A fixed count gives all three cases the same sequence of keystrokes, which makes their medians
// comparable.
BENCHMARK(BM_FilterAToZList)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FilterPlainStrings)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TypeIntoAToZScreen)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
