#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/video_model.h"
#include "phone/playback/phone_player_screen.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/window.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/services/playback/engine_fixture.h"

namespace ovl::test {

// The phone player on its own engine and cast controller, over a root
// screen in a landscape-capable window, on the simulated back-end and the
// virtual clock. The catalogue store holds the demo videos the test adds.
class PlayerTest : public ::testing::Test {
protected:
    // On the virtual clock, or on the real one for tests that talk to other processes.
    explicit PlayerTest(bool virtualClock = true);
    ~PlayerTest() override;

    // A catalogue video playing "sim://<name>" (or the address) with the manifest.
    std::shared_ptr<OVLVideoModel> video(std::int64_t identifier, const std::string& name,
                                         media::SimulatedManifest manifest = {}, const std::string& category = "History",
                                         const std::optional<std::string>& address = std::nullopt);
    // Hands the collection to the player and presents it.
    void present(const std::vector<std::shared_ptr<OVLVideoModel>>& collection, std::size_t start = 0);
    // Lets the interstitial animation run out and the video start.
    void passInterstitial();
    void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }
    std::string playhead() const;
    std::string remaining() const;
    // The analytics actions reported so far.
    std::vector<std::string> actions() const;
    int finishNotices(OVLVideoPlayerFinishReason reason) const;

    DataTestEnvironment environment;
    std::optional<foundation::ScopedVirtualTime> time;
    std::shared_ptr<TestBackend> backend = std::make_shared<TestBackend>();
    std::shared_ptr<OVLVideoPlaybackManager> engine;
    std::shared_ptr<OVLCastDeviceController> cast;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVLVideoPlayerViewController> player;
    sdk::AnalyticsRecorder analytics;
    std::vector<foundation::Dictionary> finishes;
    foundation::NotificationToken finishToken;
    std::vector<std::shared_ptr<OVLVideoModel>> videos;
};

}  // namespace ovl::test
