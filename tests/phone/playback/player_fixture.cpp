/*
 * Builds a phone player on simulated media and gives tests the steps to drive it. The constructor
 * resets process-wide state and wires engine, cast controller, window and player together; the
 * destructor takes them apart and resets shared state again for the next test. A test makes videos
 * through the catalogue loader, which also registers each one's simulated stream, then presents
 * them and lets the interstitial pass. Finish notices and analytics calls gather along the way,
 * and the query methods read them back.
 */
#include "tests/phone/playback/player_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "services/data/data_store.h"
#include "phone/playback/phone_player_scene.h"
#include "platform/ui/storyboard.h"
#include "services/playback/queue_player_tools.h"
#include "platform/foundation/application_state.h"
#include "platform/media/external_output.h"
#include "platform/media/system_volume.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"

namespace ovl::test {

PlayerTest::PlayerTest(bool virtualClock)
{
    // The clock comes before the engine and the player, so that whatever they schedule runs on
    // virtual time. Being a member, it also outlives the destructor's body.
    if (virtualClock) time.emplace();
    // The package itself: its faces, pictures and the interstitial's layout.
    ui::setResourceDirectory(std::filesystem::path(std::getenv("OVL_SOURCE_DIR")) / "resources");
    media::setMediaBackend(backend);
    // These objects are shared by the whole process, so an earlier test could have left its state
    // in them.
    media::ExternalOutput::shared().reset();
    media::SystemVolume::shared().reset();
    ovl_setSystemVersion("10.0");
    // Set before the cast controller is made, so that discovery looks in this test's own home
    // folder.
    OVLCastDeviceController::setDiscoveryDirectoryForTesting(environment.home() / "receivers");
    OVLDataStore::resetSharedDataStore();
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    engine = OVLVideoPlaybackManager::make();
    cast = std::make_shared<OVLCastDeviceController>();
    window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    player = std::make_shared<OVLVideoPlayerViewController>(engine);
    player->setCastDeviceController(cast);
    auto board = std::make_shared<ui::Storyboard>("OVLStoryboard-iPhone");
    addOVLVideoPlayerSegues(*board);
    player->setStoryboard(board, kOVLVideoPlayerSceneIdentifier);
    // Keeps the user info of each finish notice in order of arrival, for finishNotices and for
    // tests that inspect the last one.
    finishToken = foundation::NotificationCenter::defaultCenter().addObserver(
        OVLVideoPlayerPlaybackDidFinishNotification, nullptr,
        [this](const foundation::Notification& notice) { finishes.push_back(notice.userInfo); });
}

PlayerTest::~PlayerTest()
{
    // The observer's lambda holds this fixture, so it is let go first, before closing the player
    // can post further notices.
    finishToken = {};
    if (root->presentedViewController()) root->dismissViewController(false);
    engine->unloadEnqueuedData();
    // The player is released before the engine it was built on, and after it has left the screen.
    player.reset();
    root.reset();
    window.reset();
    cast.reset();
    engine.reset();
    ui::ProgressHUD::resetShared();
    OVLDataStore::resetSharedDataStore();
    OVLCastDeviceController::setDiscoveryDirectoryForTesting(std::nullopt);
    foundation::ApplicationLifecycle::shared().reset();
    media::ExternalOutput::shared().reset();
    media::setMediaBackend(nullptr);
}

// Sends a one-video feed through the real catalogue loader, so tests get models made the way the
// store makes them. Returns null, with a failure recorded, if the loader yields nothing.
std::shared_ptr<OVLVideoModel> PlayerTest::video(std::int64_t identifier, const std::string& name,
                                                 media::SimulatedManifest manifest, const std::string& category,
                                                 const std::optional<std::string>& address)
{
    const std::string url = address.value_or("sim://" + name + "/master.m3u8");
    using foundation::Value;
    // The feed's duration is the manifest's seconds times 1000, so a 100 s clip goes in as 100000.
    const Value feed = Value::dictionary(
        {{"videos", Value(foundation::Array{Value::dictionary(
                        {{"id", static_cast<long long>(identifier)},
                         {"title", "The " + name + " hour"},
                         {"description", "A programme about " + name + "."},
                         {"duration", manifest.duration * 1000},
                         {"category", Value::dictionary({{"value", category}, {"id", 3}})},
                         {"typeCode", "ful"},
                         {"url", "https://www.orvandelyte.example/videos/" + name},
                         {"videoUrl", url}})})}});
    auto loaded = OVLDataStore::sharedDataStore()->loadVideoEntryDataFromJSONDictionary(feed);
    // A non-fatal check, because GoogleTest's fatal ones can't be used in a function that returns
    // a value.
    EXPECT_EQ(loaded.size(), 1u);
    auto made = loaded.empty() ? nullptr : loaded.front();
    if (made) {
        // The stream is registered under the analytics form of the address, since that is the one
        // the player asks the back-end for.
        const auto played = OVLVideoPlaybackEntry::generateAnalyticsURL(made->videoURL()->absoluteString());
        backend->simulated.addAsset(played->absoluteString(), manifest);
    }
    return made;
}

// The start index is not checked, so the collection must not be empty and start must lie within
// it. The player gets its videos before it is presented.
void PlayerTest::present(const std::vector<std::shared_ptr<OVLVideoModel>>& collection, std::size_t start)
{
    videos = collection;
    player->setCurrentVideoModel(collection[start], collection, std::string("Featured Videos"), "Back");
    root->presentViewController(player, false);
    window->layoutIfNeeded();
}

void PlayerTest::passInterstitial()
{
    // Waits at most 20 s, and not at all if no interstitial is up. Running out of time is not
    // reported here, so callers check the outcome themselves.
    for (int i = 0; i < 200 && player->interstitialViewController(); ++i) advance(0.1);
    // The video has therefore played for roughly half a second when this returns, which tests that
    // need an exact position must allow for.
    advance(0.5);
}

std::string PlayerTest::playhead() const
{
    return player->videoPlaybackControlsView()->playheadTimeLabel()->text();
}

std::string PlayerTest::remaining() const
{
    return player->videoPlaybackControlsView()->remainingDurationLabel()->text();
}

std::vector<std::string> PlayerTest::actions() const
{
    std::vector<std::string> names;
    for (const auto& call : analytics.calls("trackAction")) names.push_back(call.name);
    return names;
}

int PlayerTest::finishNotices(OVLVideoPlayerFinishReason reason) const
{
    int count = 0;
    for (const auto& info : finishes) {
        auto it = info.find(OVLVideoPlayerPlaybackDidFinishReasonUserInfoKey);
        // A notice without a reason is passed over rather than counted.
        if (it != info.end() && it->second.asInteger() == static_cast<int>(reason)) ++count;
    }
    return count;
}

}  // namespace ovl::test
