// Draws the demo catalogue's pictures as the channel service does on a first
// request: the key-art scene painted with cairo and encoded as JPEG, at the
// sizes the feeds and the phone's screens ask for. Each iteration draws the
// next show's, series' or artifact's picture, so every scene is in the mean.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/channel_state.h"
#include "tools/channel-service/service_paths.h"
#include "tools/channel-service/picture_drawer.h"

namespace {

using channel_service::PictureSubject;

const std::vector<PictureSubject>& subjects()
{
    static const std::vector<PictureSubject> all = [] {
        const std::string base = "http://127.0.0.1:1";
        const channel_service::ChannelState state(channel_service::generateCatalogue({}), base);
        const channel_service::Catalogue catalogue = state.catalogue();
        const channel_service::FeedWriter writer(catalogue, base);
        std::vector<std::string> prefixes;
        for (const auto& show : catalogue.shows) prefixes.push_back(writer.showImagePrefix(show));
        for (const auto& series : catalogue.series) prefixes.push_back(writer.seriesImagePrefix(series));
        for (const auto& artifact : catalogue.artifacts) {
            const std::string url = writer.artifactImageURL(artifact);
            prefixes.push_back(url.substr(0, url.rfind('_')));
        }
        std::vector<PictureSubject> list;
        for (const auto& prefix : prefixes)
            if (auto subject = state.picture(prefix.substr(base.size() + std::string(channel_service::kImageDirectoryPath).size())))
                list.push_back(*subject);
        return list;
    }();
    return all;
}

void BM_DrawPicture(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(channel_service::PictureDrawer::draw(subjects()[next], width, height));
        next = (next + 1) % subjects().size();
    }
    state.SetLabel(std::to_string(subjects().size()) + " subjects");
}
BENCHMARK(BM_DrawPicture)
    ->Args({159, 139})
    ->Args({320, 250})
    ->Args({380, 214})
    ->Args({568, 320})
    ->Args({640, 360})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
