#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/playback/video_playback_manager.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/external_output.h"
#include "platform/media/media_error.h"
#include "platform/media/simulated_backend.h"
#include "tests/services/data/data_test_environment.h"

namespace ovl::test {

// The simulated back-end, with loads that the test answers by hand, counted
// loads, and items whose buffer running out fails with the platform's
// unknown error (as an interstitial movie over AirPlay does).
class TestBackend final : public media::MediaBackend {
public:
    media::SimulatedBackend simulated;
    std::set<std::string> heldURLs;
    std::map<std::string, std::function<void(media::AssetLoadResult)>> heldLoads;
    std::map<std::string, int> loads;
    std::set<std::string> unknownErrorURLs;

    void loadAsset(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancelled,
                   std::function<void(media::AssetLoadResult)> done) override
    {
        ++loads[url];
        if (heldURLs.count(url)) {
            heldLoads[url] = std::move(done);
            return;
        }
        simulated.loadAsset(url, std::move(cancelled), std::move(done));
    }
    std::unique_ptr<media::ItemSource> makeItemSource(const std::string& url,
                                                      const media::AssetDescription& description) override;
};

// Records the engine's delegate calls as "call:identifier" lines.
struct DelegateRecorder {
    std::vector<std::string> calls;
    std::vector<foundation::Error> errors;
    std::shared_ptr<OVLVideoPlaybackManagerDelegate> delegate = std::make_shared<OVLVideoPlaybackManagerDelegate>();
    std::vector<std::function<void()>> nativeCompletions;
    std::vector<bool> restoredResults;

    // Every call except the native interstitial and the restoration.
    void recordAll();
    void answerNativeInterstitials();
    void answerRestoration(bool restored);
    int count(const std::string& call) const;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // "sim://<name>" with the manifest; the entry plays it (with the product query).
    OVLPlaybackEntryRef entry(std::int64_t identifier, const std::string& name, media::SimulatedManifest manifest = {},
                              const std::string& category = "History");
    void addToBackend(const OVLPlaybackEntryRef& entry, media::SimulatedManifest manifest);
    void setList(std::vector<OVLPlaybackEntryRef> list) { entries = std::move(list); }
    void play(std::vector<OVLPlaybackEntryRef> list, std::size_t start = 0);
    // A shipped default interstitial movie (a simulated asset at a real file).
    std::string shipDefaultInterstitial(const std::string& fileName, double seconds = 2,
                                        std::optional<double> stallsAt = std::nullopt);
    std::vector<std::string> queue() const;
    void advance(double seconds) { time.advance(seconds); }

    DataTestEnvironment environment;
    foundation::ScopedVirtualTime time;
    std::shared_ptr<TestBackend> backend = std::make_shared<TestBackend>();
    std::shared_ptr<OVLVideoPlaybackManager> engine;
    DelegateRecorder recorder;
    std::shared_ptr<OVLVideoPlaybackManagerDatasource> datasource = std::make_shared<OVLVideoPlaybackManagerDatasource>();
    std::vector<OVLPlaybackEntryRef> entries;
    std::shared_ptr<OVLVideoPlayerView> playerView;
};

}  // namespace ovl::test
