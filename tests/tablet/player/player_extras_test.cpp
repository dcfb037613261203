// The tablet player's share bar, favourites hint and analytics on the
// simulated back-end and the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>

#include "lmcode/source/message_center.h"
#include "platform/foundation/json.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_controller.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/media/picture_in_picture.h"
#include "platform/sdk/analytics.h"
#include "platform/social/link_shortener.h"
#include "services/app/analytics_utility.h"
#include "services/app/link_shortener_settings.h"
#include "services/data/user_data_provider.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"
#include "tablet/player/cast_media.h"
#include "tablet/social/share_texts.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/player/catalogue_fixture.h"
#include "tests/tablet/player/video_player_fixture.h"

namespace {

// Each test plays a lineup through the base fixture, acts on the controller as a user would and
// then reads the recorder, the outbox or the recorded scenes. Mail, link and share text settings
// are shared by the whole process, so they are reset both before and after a test.
class PlayerExtrasTest : public VideoPlayerTest {
protected:
    PlayerExtrasTest()
    {
        // The reset comes first, since it would otherwise discard the outbox and the scripted
        // result set below. With that result a mail counts as sent without anyone pressing a
        // button.
        mail::MailSettings::resetShared();
        mail::MailSettings::shared().outboxDirectory = (environment.home() / "Outbox").string();
        mail::MailSettings::shared().scriptedResult = mail::MailComposeResult::Sent;
        ovl::OVLLinkShortenerSettings::resetShared();
        // Nothing listens there: every shortening fails and the long link is sent.
        ovl::OVLLinkShortenerSettings::shared().serviceURL = "http://127.0.0.1:9/shortener/v3/shorten";
        OVL::Social::ShareTexts::resetShared();
    }
    ~PlayerExtrasTest() override
    {
        // The catalogue goes before the base fixture closes the player.
        player->close();
        mail::MailSettings::resetShared();
        ovl::OVLLinkShortenerSettings::resetShared();
        social::LinkShortenerConfiguration::resetShared();
        OVL::Social::ShareTexts::resetShared();
        // The hint's button sets this global, and a later test would otherwise start with it still
        // true.
        OVL::showFavoritesOnEntry = false;
    }

    // A lineup of one episode of a series, playing once its interstitial has gone.
    void playEpisode(double seconds = 4)
    {
        // The manifest is stored under the video's id before play is called, so the player finds
        // the wanted length when it opens the video.
        media::SimulatedManifest manifest;
        manifest.duration = seconds;
        manifests[episodeVideo->id] = manifest;
        play(OVL::PlayerLineup({LineupFixture::group({episodeVideo})}), 0, 0);
        passInterstitial();
    }
    // One tap toggles: it makes a favourite of a video that is none and takes it back from one
    // that is.
    void tapFavourite() { controller()->shareView()->favoriteButton->sendActions(ui::ControlEventTouchUpInside); }
    bool hintShowing() const
    {
        // A block that has faded to zero alpha is invisible even if it is not marked hidden, so
        // both are asked.
        auto block = controller()->favBlock();
        return !block->isHidden() && block->alpha() > 0;
    }
    bool isFavourite(const Video* video)
    {
        auto queue = OVL::Data::Store::instance().userDataProvider()->favoriteVideosQueue();
        // A video is a favourite exactly when the queue holds a date for its id.
        return queue->dateForID(video->id).has_value();
    }
    std::vector<std::filesystem::path> mails() const
    {
        std::vector<std::filesystem::path> found;
        // With an error code a missing outbox gives an empty loop instead of an exception. That
        // matters because the mail test polls this before a mail has been written.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(environment.home() / "Outbox", ec))
            if (entry.path().extension() == ".eml") found.push_back(entry.path());
        return found;
    }
    // The mail as Python's email package reads it in strict policy.
    foundation::Value parsedMail(const std::filesystem::path& file)
    {
        // OVL_SOURCE_DIR must be set, because its value goes straight into a string. The quotes
        // below keep paths with spaces whole, and 2>&1 brings the script's error text into the
        // output, where a failed parse prints it.
        const std::string script = std::string(std::getenv("OVL_SOURCE_DIR")) + "/tests/platform/mail/parse_message.py";
        std::string out;
        if (FILE* pipe = ::popen(("python3 '" + script + "' '" + file.string() + "' 2>&1").c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
            ::pclose(pipe);
        }
        auto parsed = foundation::parseJson(out);
        EXPECT_TRUE(parsed) << out;
        // After a failed parse the caller gets an empty value, so the test goes on to its own
        // expectations instead of reading a result that is not there.
        return parsed ? *parsed.value : foundation::Value();
    }
    std::vector<sdk::AnalyticsCall> actions(const std::string& name) const
    {
        // Keeps the order in which the actions were sent, so front() is the earliest one of that
        // name.
        std::vector<sdk::AnalyticsCall> found;
        for (const auto& call : recorder.calls("trackAction"))
            if (call.name == name) found.push_back(call);
        return found;
    }
    std::vector<sdk::AnalyticsCall> mediaContexts() const { return recorder.calls("trackMedia"); }

    // These members are destroyed before the base fixture, in reverse order, so the recorder
    // outlives the catalogue. The destructor body above still has both when it closes the player.
    sdk::AnalyticsRecorder recorder;
    CatalogueFixture catalogue;
    Series* lanterns = catalogue.series(3, "Lantern Coast");
    Show* episode = catalogue.show(31, "The Keeper's Winter", lanterns, 2, 5);
    // The quotes, angle brackets and ampersand are there for the mail test, which expects each of
    // them escaped.
    Video* episodeVideo = catalogue.video(310, "Lighting the \"Great\" Lamp", episode, lanterns,
                                          "Ina climbs <the> tower & trims the wick.");
};

// Each round favourites the video, looks for the hint, hides it and takes the favourite back. The
// stored count rises with each hint and stops at 3, so in the fourth round the favourite and its
// event still happen but no hint appears.
TEST_F(PlayerExtrasTest, TheFirstThreeFavouritesOfALaunchShowTheHintAndUnfavouritingSendsNothing)
{
    playEpisode();
    auto bar = controller()->shareView();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isFavorite());
    for (int favourite = 1; favourite <= 4; ++favourite) {
        tapFavourite();
        EXPECT_TRUE(isFavourite(episodeVideo)) << "favourite " << favourite;
        EXPECT_EQ(actions("Favorited").size(), std::size_t(favourite));
        // Gives the hint's fade time to run before it is looked at.
        advance(0.5);
        EXPECT_EQ(hintShowing(), favourite <= 3) << "favourite " << favourite;
        EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(OVL::OVLMovieController::kFavoritesLinkShownKey),
                  std::min(favourite, 3));
        // Hides the hint by hand, so that one seen in the next round must come from the next tap.
        controller()->hideFavButton();
        advance(0.5);
        EXPECT_TRUE(controller()->favBlock()->isHidden());
        tapFavourite();
        EXPECT_FALSE(isFavourite(episodeVideo));
        EXPECT_EQ(actions("Favorited").size(), std::size_t(favourite)) << "un-favouriting sends no event";
    }
    const auto favourited = actions("Favorited").front().data;
    EXPECT_EQ(favourited.at("ov.video.title").asString(), episodeVideo->title);
}

// Three hints are raised here, which is just as many as the limit allows. A further one in this
// test would not show.
TEST_F(PlayerExtrasTest, TheHintFadesAfterTenSecondsAndItsButtonGoesToTheFavoritesRow)
{
    playEpisode(60);
    // The first video's lineup drawer closes 2.5 s after the start; the
    // chrome's hide 5 s after that fades the hint with the share bar.
    advance(3.0);
    tapFavourite();
    advance(0.5);
    ASSERT_TRUE(hintShowing());
    // The hint came up at 3.0 s and the clock now reaches 8.5 s, past the chrome's hide at 7.5 s
    // but well short of the hint's own ten seconds. So it is the chrome that took the hint away.
    advance(5);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::HalfScreen);
    EXPECT_FALSE(hintShowing()) << "the hint stays over the hidden chrome";

    // Held in basic mode (an open info popup holds the chrome), the hint shows for ten seconds.
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    foundation::NotificationCenter::defaultCenter().post(OVL::kInfoPopupOpenedNotification, nullptr);
    // The video is still a favourite from the first tap, so this tap takes it back and the next
    // one favourites it again and raises the second hint.
    tapFavourite();
    tapFavourite();
    advance(0.5);
    ASSERT_TRUE(hintShowing());
    const ui::Rect heart = controller()->shareView()->favoriteButton->frame();
    // The heart's frame is relative to the share bar while the popup lies in the holder, so the
    // origin is converted before the two are compared.
    const ui::Point heartInHolder = controller()->shareView()->convertPointTo(heart.origin, controller()->holdAll().get());
    // The popup starts 178 left of the heart's centre and 15 above its lower edge. A heart of 40
    // by 40 at (400, 100) would put it at (242, 125).
    EXPECT_EQ(controller()->favoritesPopup()->frame().origin,
              (ui::Point{heartInHolder.x + heart.size.width / 2 - 178, heartInHolder.y + heart.size.height - 15}));
    // With the half second above this makes 9.5 s since the tap, just inside the ten seconds. The
    // next step of 1.5 s brings it to 11 s, just outside.
    advance(9);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    EXPECT_TRUE(hintShowing()) << "the hint stays for ten seconds";
    advance(1.5);
    EXPECT_FALSE(hintShowing());

    ASSERT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    // The same pair of taps raises the third and last hint, this time to press its button.
    tapFavourite();
    tapFavourite();
    advance(0.5);
    ASSERT_TRUE(hintShowing());
    // The button has to be the popup's first subview; with anything else in front the cast gives
    // null and the test stops.
    auto button = std::dynamic_pointer_cast<ui::Button>(controller()->favoritesPopup()->subviews().front());
    ASSERT_TRUE(button);
    button->sendActions(ui::ControlEventTouchUpInside);
    // The clock is not advanced after the press, so the message, the scene and the flag must all
    // be there at once.
    EXPECT_EQ(messages, std::vector<std::string>{OVL::showSceneMessage});
    EXPECT_EQ(scenes, std::vector<int>{2}) << "home at once";
    EXPECT_TRUE(OVL::showFavoritesOnEntry);
}

TEST_F(PlayerExtrasTest, AShareByMailFromThePlayerLandsInTheOutboxWithTheFeedTextEscaped)
{
    playEpisode(60);
    // Makes sure the video is running, since a rate of 0 below would otherwise prove nothing.
    ASSERT_GT(engine->player()->rate(), 0.0f);
    controller()->showShareOption("EMAIL");
    EXPECT_EQ(engine->player()->rate(), 0.0f) << "sharing pauses";
    // The mail is not there right after the call, because the link shortening has to fail first.
    // The wait moves the clock until the one file appears or the bound is reached.
    ASSERT_TRUE(bounded::advanceUntil(clock, [&] { return mails().size() == 1; })) << "no mail was sent";
    const auto mail = parsedMail(mails().front());
    EXPECT_TRUE(mail["defects"].asArray().empty());
    EXPECT_EQ(mail["subject"].asString(), "Check out this video from Orvandelyte Channel.");
    const std::string body = mail["body"].asString();
    // A search from the end that may only match at position 0 is a test for a prefix. The link
    // address is the video's long one, as the shortener cannot be reached, and the text after it
    // is left open.
    EXPECT_EQ(body.rfind("<p>Hey, I thought you'd enjoy this video from Orvandelyte Channel:</p><p>Lighting the "
                         "&quot;Great&quot; Lamp<br/>Ina climbs &lt;the&gt; tower &amp; trims the wick.</p> <a href='" +
                             episodeVideo->shareURL() + "'>",
                         0),
              0u)
        << body;

    ASSERT_EQ(actions("Share Item").size(), 1u);
    const auto share = actions("Share Item").front();
    // Analytics gets the platform's own spelling, whatever case the option was passed in.
    EXPECT_EQ(share.data.at("ov.share.platform").asString(), "Email");
    EXPECT_EQ(share.data.at("ov.video.title").asString(), episodeVideo->title);
}

// The unknown option has to come first: once a known one has paused the video, its rate could no
// longer show that the unknown one left it playing.
TEST_F(PlayerExtrasTest, OtherOptionsAreMatchedWithoutCaseAndUnknownOnesDoNothing)
{
    playEpisode(60);
    controller()->showShareOption("Smoke Signal");
    EXPECT_TRUE(actions("Share Item").empty());
    EXPECT_GT(engine->player()->rate(), 0.0f) << "an unknown option keeps playing";
    controller()->showShareOption("Twitter");
    controller()->showShareOption("FACEBOOK");
    const auto calls = actions("Share Item");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].data.at("ov.share.platform").asString(), "Twitter");
    EXPECT_EQ(calls[1].data.at("ov.share.platform").asString(), "Facebook");
    EXPECT_EQ(engine->player()->rate(), 0.0f);
}

// Both sides of the limit run in one test, 97 and 96.9 of 100 seconds, so each round has to leave
// the player and the records as it found them.
TEST_F(PlayerExtrasTest, LeavingAtNinetySevenPercentCompletesTheVideoAndEarlierStopsIt)
{
    for (const double leftAt : {97.0, 96.9}) {
        // Drops the calls of the round before, so that exactly one open is counted.
        recorder.clear();
        playEpisode(100);
        const auto opened = recorder.calls("trackMediaOpen");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].name, episodeVideo->title);
        controller()->moviePlayer()->setCurrentPlaybackTime(leftAt);
        // Pausing holds the position while the clock moves on; otherwise 96.9 would pass 97 within
        // the next half second and count as completed.
        controller()->moviePlayer()->pause();
        advance(0.5);
        // Cleared again, so that everything counted below was sent by leaving.
        recorder.clear();
        controller()->backButton()->sendActions(ui::ControlEventTouchUpInside);
        const auto contexts = mediaContexts();
        ASSERT_EQ(contexts.size(), 1u) << leftAt;
        const bool completed = leftAt >= 97;
        EXPECT_EQ(contexts[0].data.at("ov.event").asString(), completed ? "Video Completed" : "Video Stopped");
        EXPECT_NEAR(contexts[0].data.at("ov.video.timeWatched").asDouble(), leftAt, 0.05);
        EXPECT_EQ(contexts[0].data.at("ov.playlist").asString(), "Featured");
        const auto stops = recorder.calls("trackMediaStop");
        // Only a completed video sends a stop, and its offset is the full length of 100 rather
        // than the 97 where the viewer left.
        ASSERT_EQ(stops.size(), completed ? 1u : 0u) << leftAt;
        if (completed) {
            EXPECT_DOUBLE_EQ(stops[0].data.at("a.media.offset").asDouble(), 100) << "stopped at the length";
        }
        // Complete and close are sent once in both rounds. What tells a stopped video from a
        // completed one is the event in the context and the stop call.
        EXPECT_EQ(recorder.calls("trackMediaComplete").size(), 1u);
        EXPECT_EQ(recorder.calls("trackMediaClose").size(), 1u);
        advance(1.0);
        // Closes the player and empties the lists so that the second round can play from the
        // start.
        player->close();
        messages.clear();
        scenes.clear();
    }
}

// Two clips of 2 seconds let the first one run to its end soon after the skip, and the end then
// starts the second without a tap.
TEST_F(PlayerExtrasTest, ASkipBackSendsTheJumpbackAndTheNextVideoItsAutoNextSelection)
{
    Video* next = catalogue.video(311, "Storm Watch", episode, lanterns);
    media::SimulatedManifest shortClip;
    shortClip.duration = 2;
    manifests[episodeVideo->id] = shortClip;
    manifests[next->id] = shortClip;
    play(OVL::PlayerLineup({LineupFixture::group({episodeVideo, next})}), 0, 0);
    passInterstitial();
    advance(1.0);
    controller()->moviePlayer()->skipBack();
    ASSERT_EQ(actions("Video Jumpback").size(), 1u);
    EXPECT_EQ(actions("Video Jumpback")[0].data.at("ov.video.title").asString(), episodeVideo->title);
    const std::string autoNext = ovl::OVLAnalyticsUtility::pageNameForSectionName("Video", "Auto Next");
    // Reads the recorder anew at each call, so the wait below sees actions as they arrive.
    // Matching the parent page leaves out selections that were made in other ways.
    const auto autoNextSelections = [&] {
        std::vector<sdk::AnalyticsCall> found;
        for (const auto& call : actions("Play Video"))
            if (call.data.at("ov.parentPage").asString() == autoNext) found.push_back(call);
        return found;
    };
    // Moves the clock by a tenth of a second between checks, so the test does not depend on the
    // exact moment the first clip ends.
    ASSERT_TRUE(bounded::waitUntil([&] { return !autoNextSelections().empty(); }, [&] { advance(0.1); }))
        << "the end of the first video sends no selection of the next";
    EXPECT_EQ(autoNextSelections()[0].data.at("ov.video.title").asString(), "Storm Watch");
    EXPECT_EQ(autoNextSelections().size(), 1u);
}

// A swipe to the next video reports it as chosen by a swipe, with the playlist.
TEST_F(PlayerExtrasTest, ASwipeToTheNextVideoSendsItsSwipeSelection)
{
    Video* next = catalogue.video(312, "The Long Dark Shift", episode, lanterns);
    // With 30 seconds each, neither video ends during the test, so the change can only come from
    // the swipe.
    manifests[episodeVideo->id].duration = 30;
    manifests[next->id].duration = 30;
    play(OVL::PlayerLineup({LineupFixture::group({episodeVideo, next})}), 0, 0);
    passInterstitial();
    // A whole gesture is played through its three states; negative values lead to the next video.
    controller()->moviePanned(ui::GestureState::Began, 0);
    controller()->moviePanned(ui::GestureState::Changed, -150);
    controller()->moviePanned(ui::GestureState::Ended, -250);
    const std::string swipePage = ovl::OVLAnalyticsUtility::pageNameForSectionName("Video", "Swipe Video");
    std::vector<sdk::AnalyticsCall> selections;
    // An action may come without a parent page, and at() would throw for it, so the key is looked
    // for first.
    for (const auto& call : actions("Play Video"))
        if (call.data.count("ov.parentPage") && call.data.at("ov.parentPage").asString() == swipePage)
            selections.push_back(call);
    // Checked before the clock moves, so the selection is sent as the gesture ends. The new video
    // itself is only expected after the second below.
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].data.at("ov.video.title").asString(), "The Long Dark Shift");
    EXPECT_EQ(selections[0].data.at("ov.playlist").asString(), "Featured");
    advance(1.0);
    EXPECT_EQ(currentIdentifier(), next->id);
}

TEST_F(PlayerExtrasTest, AirPlayShowsTheChromeRefusesTheReceiverListAndItsEndHidesTheChromeFiveSecondsLater)
{
    playEpisode(60);
    // Starts in full screen with the chrome away, so that basic mode below can only have been
    // brought by AirPlay.
    controller()->chromeTriggered(OVL::ChromeTrigger::FullScreenButton);
    ASSERT_EQ(controller()->screenMode(), OVL::ScreenMode::FullScreen);
    media::ExternalOutput::shared().setRouteName("Den Television");
    // The player takes up the new route with some delay, so its state is polled rather than read
    // once.
    ASSERT_TRUE(bounded::waitUntil([&] { return controller()->moviePlayer()->isAirplayActive(); }, [&] { advance(0.1); }));
    advance(0.2);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    EXPECT_FALSE(controller()->moviePlayer()->videoPlaybackControlsView()->volumeButton()->isEnabled());
    // Longer than the 5 seconds after which the chrome would usually hide.
    advance(6);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic) << "the chrome stays while AirPlay plays";

    // The tap is answered with an alert instead of the list. It is dismissed below so that nothing
    // stays presented over the player.
    controller()->castButtonTapped();
    EXPECT_FALSE(controller()->castPopover()) << "no receiver list over AirPlay";
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(controller()->moviePlayer()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Airplay Active");
    controller()->moviePlayer()->dismissViewController(false);

    // Clearing the route ends AirPlay and also restores the shared output that other tests use.
    media::ExternalOutput::shared().setRouteName(std::nullopt);
    ASSERT_TRUE(bounded::waitUntil([&] { return !controller()->moviePlayer()->isAirplayActive(); }, [&] { advance(0.1); }));
    EXPECT_TRUE(controller()->moviePlayer()->videoPlaybackControlsView()->volumeButton()->isEnabled());
    // The checks at 4.5 and 5.5 seconds enclose the 5 second hide, with room for the tenth of a
    // second by which the wait may notice the end late.
    advance(4.5);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    advance(1);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::FullScreen) << "back to full screen 5 s after AirPlay ended";
}

TEST_F(PlayerExtrasTest, PictureInPictureShowsTheChromeAndLeavingItHidesTheChromeFiveSecondsLater)
{
    playEpisode(60);
    // A single tap toggles the chrome, here from basic to half screen, which is also the mode the
    // player must return to at the end.
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    ASSERT_EQ(controller()->screenMode(), OVL::ScreenMode::HalfScreen);
    auto pictureInPicture = engine->pictureInPictureController();
    ASSERT_TRUE(pictureInPicture);
    // The same button starts and ends picture in picture, and both changes take time, so each tap
    // is followed by a wait.
    controller()->pictureInPictureButtonTapped();
    ASSERT_TRUE(bounded::waitUntil([&] { return pictureInPicture->isPictureInPictureActive(); }, [&] { advance(0.1); }));
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    EXPECT_TRUE(controller()->view()->isUserInteractionEnabled()) << "interaction comes back once it has started";

    controller()->castButtonTapped();
    EXPECT_FALSE(controller()->castPopover()) << "no receiver list in picture in picture";
    controller()->moviePlayer()->dismissViewController(false);

    controller()->pictureInPictureButtonTapped();
    ASSERT_TRUE(bounded::waitUntil([&] { return !pictureInPicture->isPictureInPictureActive(); }, [&] { advance(0.1); }));
    advance(0.2);
    EXPECT_TRUE(controller()->view()->isUserInteractionEnabled());
    // Together with the 0.2 seconds above this passes the 5 second hide.
    advance(5);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::HalfScreen) << "the chrome hides 5 s after leaving";
}

// The two outputs treat missing names differently: analytics sends the show as an empty string,
// while the cast metadata leaves the series title key out altogether.
TEST_F(PlayerExtrasTest, AVideoWithoutShowAndSeriesSharesWithEmptyNames)
{
    Video* alone = catalogue.video(600, "Gulls over the Harbour");
    play(OVL::PlayerLineup({LineupFixture::group({alone})}), 0, 0);
    passInterstitial();
    controller()->showShareOption("facebook");
    const auto shares = actions("Share Item");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].data.at("ov.video.title").asString(), "Gulls over the Harbour");
    EXPECT_EQ(shares[0].data.at("ov.show").asString(), "");
    const auto media = OVL::castMediaInformationForVideo(alone);
    ASSERT_TRUE(media);
    EXPECT_FALSE(media->metadata.containsKey(sdk::kCastMetadataKeySeriesTitle));
}

}  // namespace
