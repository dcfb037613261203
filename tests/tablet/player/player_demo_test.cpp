// The tablet player headless against the demo service with real decoding: a
// lineup of demo videos opens over the root controller, its interstitial
// plays, the video plays with moving frames, the controls hide and come
// back on a tap, back leaves; a video whose address fails ends in the one
// error alert. Screenshots are written next to the test binary for a person
// to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/external_output.h"
#include "platform/media/media_backend.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "services/data/user_data_provider.h"
#include "services/playback/queue_player_tools.h"
#include "lmcode/source/file_path.h"
#include "tablet/data/image_names.h"
#include "tablet/data/store.h"
#include "tablet/data/globals.h"
#include "tablet/player/video_player.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/data/data_test_environment.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/channel-service/tablet_feeds.h"
#include "tools/demo-videos/demo_clips.h"
#include "tests/tablet/player/player_demo_fixture.h"

namespace {

using bounded::runMainLoopUntil;

TEST_F(PlayerDemoTest, ADemoVideoPlaysAfterItsInterstitialAndBackLeaves)
{
    const std::int64_t first = pictureVideoIdentifier(0);
    const std::int64_t second = pictureVideoIdentifier(1);
    ASSERT_NE(second, 0);
    OVL::Data::PlaylistGroup group;
    group.videos = {video(first, "Harbour Lights at Dusk"), video(second, "The Salt Marsh in Spring")};
    player->play({group}, "Featured", "Watch Our Videos", 0, 0);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller() && controller()->interstitialViewController(); }));
    pauseFor(1.5);
    screenshot("tablet-player-interstitial.png");

    auto movie = controller()->moviePlayer();
    ASSERT_TRUE(runMainLoopUntil([&] { return !controller()->interstitialViewController() && movie->isPlaying(); }));
    // The first video of the two shows the lineup and the swipe prompt.
    EXPECT_EQ(controller()->swipePrompt()->alpha(), 1);
    pauseFor(0.6);
    screenshot("tablet-player-swipe-prompt.png");
    // Two pictures a second of the video apart, by the pictures' own times: where the machine
    // cannot decode the clip as fast as it plays (ThreadSanitizer under load), the position runs
    // ahead of the pictures.
    ASSERT_TRUE(runMainLoopUntil([&] { return shownPictureTime() >= 1.5; }));
    const auto before = videoPicture();
    ASSERT_TRUE(runMainLoopUntil([&] { return shownPictureTime() >= 2.5; }));
    const auto after = videoPicture();
    ASSERT_TRUE(before && after);
    EXPECT_GT(differingSamples(*before, *after), 10) << "the video's frames do not move";

    // The chrome hides by itself 5 s after the start; a tap brings the control bar back.
    auto controls = controller()->videoControls();
    ASSERT_TRUE(controls);
    EXPECT_TRUE(movie->videoPlaybackControlsView()->isHidden()) << "the embedded player's own bar shows";
    ASSERT_TRUE(runMainLoopUntil([&] { return controller()->screenMode() == OVL::ScreenMode::HalfScreen; }))
        << "the controls never hide";
    EXPECT_EQ(controls->alpha(), 0);
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    EXPECT_EQ(controls->alpha(), 1) << "a tap does not bring the controls back";
    pauseFor(0.5);
    EXPECT_TRUE(controls->isPlaying());
    EXPECT_NE(controls->timeElapsedLabel()->text(), "--:--");
    screenshot("tablet-player-playing-controls.png");
    controls->volumeButton()->sendActions(ui::ControlEventTouchUpInside);
    pauseFor(0.6);
    screenshot("tablet-player-volume.png");
    controls->volumeButton()->sendActions(ui::ControlEventTouchUpInside);
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::HalfScreen);
    pauseFor(0.6);
    screenshot("tablet-player-chrome-hidden.png");
    controller()->moviePanned(ui::GestureState::Began, 0);
    controller()->moviePanned(ui::GestureState::Changed, -120);
    screenshot("tablet-player-swipe-arrow.png");
    controller()->moviePanned(ui::GestureState::Cancelled, -120);

    controller()->backButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
    EXPECT_TRUE(runMainLoopUntil([&] { return !controller() && root->view()->subviews().empty(); }));
    EXPECT_EQ(engine->player()->rate(), 0.0f);
}

TEST_F(PlayerDemoTest, AVideoWhoseAddressFailsEndsInOneErrorAlert)
{
    OVL::Data::PlaylistGroup group;
    group.videos = {video(100001, "The Missing Reel", service.baseURL() + "/videos/none/master.m3u8")};
    player->play({group}, "Featured", "Watch Our Videos", 0, 0);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller() && controller()->failureAlert(); }));
    pauseFor(0.8);
    EXPECT_EQ(ui::AlertView::visibleAlertViews().size(), 1u);
    screenshot("tablet-player-error-alert.png");
    controller()->failureAlert()->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
}

TEST_F(PlayerDemoTest, TheFirstFavouriteShowsTheHintUnderTheHeart)
{
    foundation::UserDefaults::standard().removeObjectForKey(OVL::OVLMovieController::kFavoritesLinkShownKey);
    OVL::Data::PlaylistGroup group;
    group.videos = {video(pictureVideoIdentifier(0), "Harbour Lights at Dusk")};
    player->play({group}, "Featured", "Watch Our Videos", 0, 0);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller() && !controller()->interstitialViewController(); }));
    controller()->shareView()->favoriteButton->sendActions(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller()->favBlock()->alpha() == 1; })) << "no hint";
    EXPECT_TRUE(controller()->shareView()->isFavorite());
    pauseFor(0.6);
    screenshot("tablet-player-favourites-hint.png");
}

}  // namespace

// The demo catalogue over the service: an episode's lineup in the player,
// its stills in the drawer and its next airing in the info popup, whose
// calendar row asks the calendar.
TEST_F(PlayerDemoTest, TheLineupDrawerAndTheInfoPopupShowTheDemoCatalogue)
{
    const char* bin = std::getenv("OVL_BIN_DIR");
    ASSERT_TRUE(bin);
    const auto documents = std::filesystem::temp_directory_path() / ("ovl-player-lineup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(documents);
    std::filesystem::create_directories(documents);
    std::filesystem::copy(std::filesystem::path(bin) / "../tablet-resources/data", documents / "data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(documents / "images/ShowImages");
    std::filesystem::create_directories(documents / "user");
    lm::setDocumentsDirectory(documents.string() + "/");
    OVL::Data::setCatalogueImageBase(service.baseURL() + channel_service::kTabletImagePath);
    auto store = std::make_unique<OVL::Data::Store>(documents.string() + "/");
    // However the test ends, the player closes before the store it plays from goes.
    struct AtEnd {
        std::function<void()> run;
        ~AtEnd() { run(); }
    } cleanUp{[&] {
        player->close();
        OVL::Data::setCatalogueImageBase("");
        lm::setDocumentsDirectory("");
        store.reset();
        std::filesystem::remove_all(documents);
    }};
    // Viewer data of its own: the process's provider would keep calling this store once it is gone.
    ovl::OVLUserDataProvider::Environment viewer;
    viewer.userDataDirectory = (documents / "user").string();
    store->setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(viewer));
    auto feedMap = std::make_unique<lm::Dictionary>();
    feedMap->set(OVL::nextAiringsFeed, service.baseURL() + channel_service::kTabletAiringsPath);
    store->setFeedMap(std::move(feedMap));
    ASSERT_TRUE(store->loadCatalogue());
    foundation::RunLoop::main().runUntil([] { return false; }, 0.1);
    ASSERT_TRUE(store->schedule());

    // The first episode of a series with two or more videos and an airing to come.
    Video* chosen = nullptr;
    for (Show* show : store->allShows()) {
        if (!show->series || show->videos.size() < 2 || show->videos.front()->imageFolder().empty()) continue;
        if (store->schedule()->nextAiringsForShow(*show).empty()) continue;
        chosen = show->videos.front();
        break;
    }
    ASSERT_TRUE(chosen) << "the demo catalogue has no episode with an airing";
    std::vector<OVL::Data::PlaylistGroup> groups = store->lineupForVideo(chosen);
    ASSERT_FALSE(groups.empty());
    int stream = 0;
    for (auto& group : groups)
        for (Video* video : group.videos)
            video->videoURL = service.baseURL() + "/videos/" + std::to_string(pictureVideoIdentifier(stream++ % 4)) +
                              "/master.m3u8";

    player->play(groups, "Featured", "Watch Our Videos", 0, 0);
    ASSERT_TRUE(controller());
    OVL::Data::Schedule* schedule = store->schedule();
    controller()->details()->fromInfo()->setAiringsLookup(
        [schedule](const Video& video, std::function<void(std::vector<OVL::Data::Airing>)> answer) {
            if (video.show)
                schedule->requestNextAiringsForShow(*video.show, std::move(answer));
            else
                schedule->requestNextAiringsForSeries(*video.series, std::move(answer));
        });
    auto movie = controller()->moviePlayer();
    ASSERT_TRUE(runMainLoopUntil([&] { return !controller()->interstitialViewController() && movie->isPlaying(); }));
    const auto drawer = controller()->thumbnails();
    const auto details = controller()->details();
    EXPECT_TRUE(runMainLoopUntil([&] { return details->title()->text() == chosen->title; })) << details->title()->text();

    drawer->open();
    const auto placeholder = drawer->placeholder();
    ASSERT_TRUE(runMainLoopUntil([&] {
        return drawer->thumbnails().front()->image() != placeholder;
    })) << "no still reached the drawer";
    pauseFor(1.0);
    screenshot("tablet-player-lineup-drawer.png");
    drawer->close();

    const auto popup = details->fromInfo();
    ASSERT_TRUE(runMainLoopUntil([&] { return !popup->calView()->isHidden(); })) << "the popup shows no airing";
    // The chrome hides 5 s after the drawer closed, which a slow build may
    // reach by now: a tap brings it back, and holding the volume control keeps
    // it up. The button opens the popup only over a strip whose fade-in has ended.
    if (controller()->screenMode() != OVL::ScreenMode::Basic) controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    controller()->chromeTriggered(OVL::ChromeTrigger::VolumeBegan);
    ASSERT_TRUE(runMainLoopUntil([&] {
        return details->view()->alpha() == 1 && details->view()->layer()->presentation().opacity >= 1;
    }));
    details->infoBtnPress();
    EXPECT_FALSE(popup->isHidden());
    pauseFor(0.5);
    EXPECT_EQ(popup->title()->text(), chosen->show->fullPresentationTitle);
    screenshot("tablet-player-info-popup.png");

    // The calendar asks for access first, then whether to add the airing.
    popup->setCalendarReminder();
    const auto calendarAlert = [] {
        for (const auto& alert : ui::AlertView::visibleAlertViews())
            if (alert->title() == "Calendar") return alert;
        return std::shared_ptr<ui::AlertView>();
    };
    ASSERT_TRUE(runMainLoopUntil([&] { return !ui::AlertView::visibleAlertViews().empty(); }))
        << "the calendar row did not ask the calendar";
    if (!calendarAlert()) {
        ASSERT_TRUE(ui::tapAlertButton("OK"));
    }
    ASSERT_TRUE(runMainLoopUntil([&] { return calendarAlert() != nullptr; }));
    EXPECT_EQ(calendarAlert()->message(), "Add this show to your calendar?");
    EXPECT_FALSE(popup->isHidden()) << "the calendar row closed the popup";
    ASSERT_TRUE(ui::tapAlertButton("Add"));
    EXPECT_TRUE(ui::visibleAlertTitles().empty()) << "the airing was not added";
}
