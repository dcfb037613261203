// Scrolls the Featured grid over the demo catalogue at load-test scale and,
// in the same run, the same grid layout of plain coloured tiles, one
// rendered frame per step, so the cost of the tiles themselves (labels,
// pictures, buttons) can be read off directly. Pictures come from the
// shared image cache, filled beforehand, as once the viewer's first pass
// has downloaded them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <memory>
#include <vector>

#include "phone/browse/video_collection_style.h"
#include "phone/browse/video_collection_view_controller.h"
#include "services/data/data_store.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/json.h"
#include "platform/net/image_cache.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "tools/channel-service/demo_package.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStep = 40;  // points scrolled per frame
// Pixels per point of the rendered frame. The cached pictures are sized by ui::Screen's own scale,
// so changing this value does not change them.
constexpr double kScale = 2;

// A picture of its own for each video, as the catalogue's are.
net::ImageRef pictureOfSize(int width, int height, int seed)
{
    // Drawn at scale 1, so width and height are pixels. The seed only moves the green channel
    // through seven steps: seed 9 gives 9 % 7 = 2, so 0.3 + 0.16 = 0.46.
    auto drawn = ui::Image::draw({double(width), double(height)}, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.2, 0.3 + (seed % 7) * 0.08, 0.6);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.9, 0.7, 0.2);
        cairo_arc(cr, width * 0.6, height * 0.4, height * 0.3, 0, 6.283);
        cairo_fill(cr);
    });
    // net::Image is built from encoded bytes, so the drawing goes through a PNG file and back.
    // Every picture reuses the one name, which works because each call removes the file before the
    // next begins; the process id keeps parallel runs apart.
    const fs::path file = fs::temp_directory_path() / ("ovl-benchmark-picture-" + std::to_string(::getpid()) + ".png");
    drawn->writePng(file);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    return net::Image::fromData(std::move(bytes));
}

// The ×100 catalogue as the phone's shared store, every tile picture in the cache.
struct Fixture {
    // The order matters: the package has to be on disk before its feed dictionary is read, and the
    // store needs the dictionary and its local data before the featured videos are taken from it.
    Fixture()
    {
        const fs::path source = foundation::resourceDirectory();
        root = fs::temp_directory_path() / ("ovl-watch-benchmark-" + std::to_string(::getpid()));
        const fs::path feeds = channel_service::installDemoPackage(root, channel_service::benchmarkScale());
        // Linked, not copied. Creating a link makes no parent folders, so root / "resources" must
        // already exist here.
        for (const char* folder : {"fonts", "images"}) fs::create_directory_symlink(source / folder, root / "resources" / folder);
        auto store = ovl::OVLDataStore::sharedDataStore();
        std::optional<foundation::Error> error;
        const auto dictionary = foundation::parseJson(read(feeds / "OVLFeed_Dictionary.json"));
        store->synchronizer()->loadFeedDictionaryWithJSONObject(*dictionary.value, &error);
        store->loadLocalData();
        videos = store->featuredPlaylistVideoModels();
        // Raised before the loop fills the cache, so the pictures are held to this limit from the
        // start. The cast comes before the shift because 4 << 30 is 2^32, too large for a 32-bit
        // int.
        net::ImageCache::shared().setTotalCostLimit(std::size_t(4) << 30);
        for (const auto& video : videos) {
            const int scale = int(ui::Screen::main().scale());
            // The key is the URL the model gives for this exact pixel size, 640 × 500 at scale 2.
            // A tile asking for any other size would miss the cache, so these sizes must follow
            // the tiles'.
            net::ImageCache::shared().cacheImage(pictureOfSize(320 * scale, 250 * scale, video->videoID()),
                                                 video->imageURLWithSize(320 * scale, 250 * scale)->absoluteString());
            net::ImageCache::shared().cacheImage(pictureOfSize(159 * scale, 139 * scale, video->videoID()),
                                                 video->imageURLWithSize(159 * scale, 139 * scale)->absoluteString());
        }
    }
    // Removes the links to fonts and images, not the folders they point to.
    ~Fixture() { fs::remove_all(root); }

    // Returns the bytes unchanged; a file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root;
    std::vector<std::shared_ptr<ovl::OVLVideoModel>> videos;
};

Fixture& fixture()
{
    // Built on the first call and shared by both benchmarks, so the costly setup happens once and,
    // as they call it before scrolling, outside the timed frames.
    static Fixture instance;
    return instance;
}

// The grid of plain coloured tiles: the Featured layout, one coloured view per item.
class PlainTilesScreen : public ui::ViewController {
public:
    explicit PlainTilesScreen(int count) : count_(count) {}
    void loadView() override
    {
        auto layout = std::make_shared<ui::FlowLayout>();
        layout->minimumLineSpacing = ovl::videoCollectionMinimumLineSpacing(0);
        layout->minimumInteritemSpacing = 0;
        layout->sizeForItemAtIndexPath = [](ui::IndexPath indexPath) {
            return ovl::videoTileSize(ovl::videoTileKindAt(ovl::OVLVideoCollectionStyle::Featured,
                                                           static_cast<std::size_t>(indexPath.item())));
        };
        grid = ui::View::make<ui::CollectionView>(ui::Rect::make(0, 0, 320, 568), layout);
        grid->registerCell("plain", [] { return std::make_shared<ui::CollectionViewCell>(); });
        grid->dataSource.numberOfSections = [](ui::CollectionView&) { return 1; };
        // The data source callbacks hold a bare this, so the grid must not ask for cells once the
        // screen is gone.
        grid->dataSource.numberOfItemsInSection = [this](ui::CollectionView&, int) { return count_; };
        grid->dataSource.cellForItemAtIndexPath = [this](ui::CollectionView& view, ui::IndexPath indexPath) {
            auto cell = view.dequeueReusableCellWithReuseIdentifier("plain", indexPath);
            // Set on every dequeue, since a reused cell still has the colour of its former item.
            cell->setBackgroundColor(ui::Color::hex(indexPath.item() % 2 ? 0x3996bd : 0x15a666));
            return cell;
        };
        setView(grid);
    }
    // Null until loadView has run, so callers ask for view() first.
    std::shared_ptr<ui::CollectionView> grid;

private:
    int count_;
};

// One frame per step down the grid and back to the top, each one laid out
// and drawn; reports the median and the worst frame.
void scrollFrames(benchmark::State& state, const std::shared_ptr<ui::ViewController>& screen,
                  const std::shared_ptr<ui::CollectionView>& grid)
{
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    window->makeKeyAndVisible();
    window->setRootViewController(screen);
    // The first layout is done here, so it is not charged to the first frame and the content size
    // is known to the loop.
    window->layoutIfNeeded();
    std::vector<double> frames;
    double y = -grid->contentInset().top;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        y += kStep;
        // Past the last full screen the scroll jumps to the top. With a top inset of 50, content
        // 1000 high and bounds of 568, the limit is 432: y runs -10, 30 ... 430, and 470 becomes
        // -50.
        if (y > grid->contentSize().height - grid->bounds().height()) y = -grid->contentInset().top;
        grid->setContentOffset({0, y});
        window->layoutIfNeeded();
        auto frame = ui::Renderer::renderImage(*window->layer(), kScale);
        benchmark::DoNotOptimize(frame);
        // Covers scrolling, layout and drawing; the image is let go after the clock is read.
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    // With 600 sorted frames this is index 300, the upper of the two middle ones. At least one
    // frame must have run.
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["worst_ms"] = frames.back();
    state.counters["tiles"] = grid->numberOfItemsInSection(0);
    state.counters["catalogue_videos"] = static_cast<double>(ovl::OVLDataStore::sharedDataStore()->allVideoModels().size());
}

void BM_ScrollFeatured(benchmark::State& state)
{
    fixture();
    auto screen = std::make_shared<ovl::OVLFeaturedVideosCollectionViewController>();
    screen->view();
    scrollFrames(state, screen, screen->collectionView());
}

void BM_ScrollPlainTiles(benchmark::State& state)
{
    auto screen = std::make_shared<PlainTilesScreen>(static_cast<int>(fixture().videos.size()));
    screen->view();
    // Must be set before scrollFrames, which takes its starting offset from the top inset.
    screen->grid->setContentInset({ovl::OVLVideoCollectionViewController::kHeaderHeight, 0, 0, 0});
    scrollFrames(state, screen, screen->grid);
}

}  // namespace

// A fixed count gives both benchmarks the same number of steps, so their medians and worst frames
// come from equally many samples.
BENCHMARK(BM_ScrollFeatured)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_ScrollPlainTiles)->Unit(benchmark::kMillisecond)->Iterations(600);

BENCHMARK_MAIN();
