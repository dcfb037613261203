/*
 * Plays HLS clips from a local demo service on the real clock and checks what a player, its items
 * and its layer report: loading, seeking, captions, stalls, failures and drawn colours. One
 * service serves the whole suite; tests steer it with control commands that hold, break or replace
 * its answers, usually before the player is made, because loading starts with it. The tests then
 * run the main loop until a condition holds and judge the item's status, the player's position and
 * the notifications the fixture has collected. Commands stay in force in the service until they
 * are undone, so faults are cleared before each test and replaced playlists are put back by the
 * test that set them.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/foundation/clock.h"
#include "platform/foundation/json.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/external_output.h"
#include "platform/media/media_error.h"
#include "platform/media/player_layer.h"
#include "platform/media/queue_player.h"
#include "platform/ui/renderer.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"

namespace media {
namespace {

using channel_service::ChannelServiceProcess;

// The length of one picture in seconds, the unit for judging whether a picture belongs to a given
// time.
constexpr double kOneFrame = 1.0 / demo_videos::kFramesPerSecond;

// Playback of the demo service's HLS clips through the FFmpeg back-end, on the real clock.
class ChannelPlayback : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service = new ChannelServiceProcess(); }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    // The service and the shared external output outlive a single test, so both are put back to a
    // known state first. Clearing faults is kept apart from restoring replaced response bodies: a
    // test that replaces a body has to send a null body for the same path.
    void SetUp() override
    {
        setMediaBackend(nullptr);
        ExternalOutput::shared().reset();
        service->control(foundation::Value::dictionary({{"action", "clearFaults"}}));
        // One observer is added for each of the three names, with no sender given, so tests need
        // not register their items. The tokens are kept because they hold the registrations, and
        // the notices are stored in the order they arrive.
        for (const char* name : {kPlayerItemDidPlayToEndTimeNotification, kPlayerItemFailedToPlayToEndTimeNotification,
                                 kPlayerItemPlaybackStalledNotification})
            tokens_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const foundation::Notification& n) { notices_.push_back({name, n.userInfo}); },
                nullptr));
    }
    void TearDown() override
    {
        // The observers write into this fixture through the captured pointer, so they are removed
        // before anything else is torn down.
        tokens_.clear();
        foundation::RunLoop::main().reset();
    }

    static std::string clipURL(const std::string& clip) { return service->baseURL() + "/videos/clips/" + clip + "/master.m3u8"; }
    // The address the feeds give a video that plays the clip.
    static std::string feedAddressOf(const std::string& clip)
    {
        // Which clip a video plays follows from its id, so ten neighbouring ids are tried and the
        // first match is taken. The same clip therefore gives the same address on every call. If
        // none of the ten plays the clip, the result is an empty string.
        for (long long id = 100000; id < 100010; ++id)
            if (demo_videos::demoClipForVideo(id).name == clip)
                return service->baseURL() + "/videos/" + std::to_string(id) + "/master.m3u8";
        return {};
    }
    // Runs the main loop until the condition holds or the time is up, and returns whether it held.
    // Tests also pass a condition that is always false, which keeps the loop running for a fixed
    // time so that late or repeated callbacks can arrive.
    static bool waitFor(const std::function<bool()>& condition, double seconds = bounded::kRealTimeLimitSeconds)
    {
        return bounded::runMainLoopUntil(condition, seconds);
    }
    // Returns as soon as the status is no longer Unknown, which includes Failed, so a caller that
    // needs a playable item must check for ReadyToPlay itself. The item is handed back through the
    // reference because tests go on to inspect it after the player has dropped it.
    std::shared_ptr<QueuePlayer> readyPlayer(const std::string& url, std::shared_ptr<PlayerItem>& item)
    {
        item = PlayerItem::withURL(url);
        auto player = QueuePlayer::withItems({item});
        EXPECT_TRUE(waitFor([&] { return item->status() != PlayerItemStatus::Unknown; })) << url;
        return player;
    }
    // Gives an empty string when the error carries no reason, so that a search for expected text
    // simply fails instead of reading past the dictionary's end.
    static std::string failureReasonOf(const foundation::Error& error)
    {
        const auto reason = error.userInfo().find(kMediaErrorFailureReasonKey);
        return reason == error.userInfo().end() ? std::string() : reason->second.asString();
    }
    // The length the catalogue gives the video at a feed address.
    static double catalogueSecondsOf(const std::string& address)
    {
        // Generated on the first call and kept for the rest of the run, as the lookups only read
        // from it.
        static const auto catalogue = channel_service::generateCatalogue({});
        // "/videos/" is 8 characters long, so the number starts 8 past its position, and stoi
        // stops at the next slash: "/videos/100003/master.m3u8" gives 100003. The address must be
        // a feed address; a clip address has no number there.
        const auto id = std::stoi(address.substr(address.find("/videos/") + 8));
        const auto* video = catalogue.video(id);
        // The catalogue counts in milliseconds: 90500 becomes 90.5 seconds. A video it does not
        // hold gives 0.
        return video ? video->durationMilliseconds / 1000.0 : 0;
    }
    // How often each path was asked for since the requests were cleared.
    static std::map<std::string, int> requestCounts()
    {
        // A path appears in the map only if it was requested at least once, since the first
        // increment creates its entry from 0.
        std::map<std::string, int> counts;
        const auto log = service->controlQuery("/_control/requests");
        for (const auto& request : log["requests"].asArray())
            ++counts[request["path"].asString()];
        return counts;
    }
    static void control(std::initializer_list<std::pair<const std::string, foundation::Value>> command)
    {
        service->control(foundation::Value::dictionary(command));
    }
    // Counts since the fixture was set up or since a test last cleared the notices.
    std::size_t count(const std::string& name) const
    {
        return static_cast<std::size_t>(std::count_if(notices_.begin(), notices_.end(), [&](const auto& n) { return n.first == name; }));
    }

    static ChannelServiceProcess* service;
    std::vector<foundation::NotificationToken> tokens_;
    // Name and user info of each notification, oldest first. The order matters to tests that look
    // at the last one.
    std::vector<std::pair<std::string, foundation::Dictionary>> notices_;
};
ChannelServiceProcess* ChannelPlayback::service = nullptr;

TEST_F(ChannelPlayback, AVideoOfTheFeedsLoadsItsKeysAndCaptionLanguages)
{
    const auto& clip = *demo_videos::demoClipNamed("harbour-morning");
    auto asset = Asset::withURL(feedAddressOf(clip.name));
    // Atomic, so that the completion may set it from a thread other than the one that waits.
    std::atomic<bool> loaded{false};
    asset->loadValuesAsynchronously({kAssetKeyPlayable, kAssetKeyHasProtectedContent, kAssetKeyDuration, kAssetKeyTracks},
                                    [&] { loaded = true; });
    ASSERT_TRUE(waitFor([&] { return loaded.load(); }));
    EXPECT_EQ(asset->statusOfValue(kAssetKeyPlayable), KeyValueStatus::Loaded);
    EXPECT_TRUE(asset->isPlayable());
    EXPECT_FALSE(asset->hasProtectedContent());
    // The expected length comes from the catalogue and not from the clip, because a feed video can
    // run longer than the clip it repeats.
    EXPECT_NEAR(asset->duration().seconds(), catalogueSecondsOf(feedAddressOf(clip.name)), 1.0)
        << "a video of the feeds lasts as long as its catalogue entry";
    ASSERT_EQ(asset->tracksWithMediaType(kMediaTypeVideo).size(), 1u);
    EXPECT_EQ(asset->tracksWithMediaType(kMediaTypeVideo)[0].naturalSize, (PixelSize{clip.width, clip.height}));
    const auto group = asset->mediaSelectionGroupForMediaCharacteristic(kMediaCharacteristicLegible);
    ASSERT_TRUE(group);
    std::vector<std::string> languages;
    for (const auto& option : group->options) {
        EXPECT_EQ(option.mediaType, kMediaTypeSubtitle);
        languages.push_back(option.language);
    }
    // Comparing whole vectors checks the order too: English first, Spanish second. The caption
    // tests below pick their option by position.
    EXPECT_EQ(languages, (std::vector<std::string>{"en", "es"}));
    // A clip without captions must give no group at all, not a group without options.
    EXPECT_FALSE(Asset::withURL(clipURL("workshop-hour"))->mediaSelectionGroupForMediaCharacteristic(kMediaCharacteristicLegible));
}

TEST_F(ChannelPlayback, AClipPlaysToItsEndOnceWithItsTimeObservers)
{
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("workshop-hour"), item);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    // Read before playback, while the item is still in the queue; the thresholds below are all
    // derived from it.
    const double duration = item->duration().seconds();
    std::vector<double> ticks;
    auto periodic = player->addPeriodicTimeObserverForInterval(MediaTime::make(1, 10),
                                                               [&](MediaTime t) { ticks.push_back(t.seconds()); });
    std::vector<double> boundary;
    // The boundary lies just before the end, so it has to fire while the clip still plays: for a
    // 10 second clip, at 9.8. The callback records the player's own position, which shows how late
    // it was called.
    auto threshold = player->addBoundaryTimeObserverForTimes(
        {MediaTime::fromSeconds(duration * 0.98)}, [&] { boundary.push_back(player->currentTime().seconds()); });
    player->play();
    ASSERT_TRUE(waitFor([&] { return count(kPlayerItemDidPlayToEndTimeNotification) > 0; }));
    // The loop runs on for a moment so that a second end notification, if one were sent, would be
    // counted.
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(count(kPlayerItemDidPlayToEndTimeNotification), 1u);
    EXPECT_EQ(count(kPlayerItemFailedToPlayToEndTimeNotification), 0u);
    ASSERT_EQ(boundary.size(), 1u);
    EXPECT_NEAR(boundary[0], duration * 0.98, 0.1);
    // Ticks come every tenth of a second of the clip, in order (the first
    // two at 0, before and as playback starts). A loaded machine may deliver
    // one late (its time a little past the tenth), so the spacing is judged
    // by its median, never by its widest gap.
    ASSERT_GE(ticks.size(), static_cast<std::size_t>(duration * 10 * 0.9));
    std::vector<double> gaps;
    // Order is checked here while the gaps are collected, because finding the median afterwards
    // rearranges them.
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i], ticks[i - 1]) << i;
        gaps.push_back(ticks[i] - ticks[i - 1]);
    }
    // Puts the middle gap in its sorted place without sorting the rest. With 99 gaps that is index
    // 49, so a few late ticks, each making one long and one short gap, do not move the result.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 0.1, 0.01);
    // An item that has played to its end leaves the queue by itself.
    EXPECT_TRUE(player->items().empty());
}

TEST_F(ChannelPlayback, ADecodedFrameAtTwoSecondsShowsTheDrawnColours)
{
    for (const char* name : {"harbour-morning", "canyon-light"}) {
        const auto& clip = *demo_videos::demoClipNamed(name);
        std::shared_ptr<PlayerItem> item;
        auto player = readyPlayer(clipURL(clip.name), item);
        int completions = 0;
        bool finished = false;
        // 60/30 is exactly 2 seconds, and zero tolerance forbids landing on a neighbouring
        // picture. Completions are counted, not just flagged, so that a repeated call can be
        // noticed.
        player->seekToTime(MediaTime::make(60, 30), MediaTime::zero(), MediaTime::zero(), [&](bool f) {
            ++completions;
            finished = f;
        });
        ASSERT_TRUE(waitFor([&] { return completions > 0; }));
        // Gives a second completion time to arrive before the count is checked.
        waitFor([] { return false; }, 0.2);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(finished);
        const auto frame = item->currentFrame();
        ASSERT_TRUE(frame) << name;
        EXPECT_NEAR(frame->time, 2.0, kOneFrame / 2);
        ASSERT_EQ(frame->width, clip.width);
        for (const auto& probe : demo_videos::probePoints(clip)) {
            // The colours are read from the frame itself. No layer is attached in this test, so
            // drawing has no part in the result.
            const auto p = frame->pixel(probe.x, probe.y);
            EXPECT_NEAR(p[0], probe.colour.red, 10) << name << " at " << probe.x << "," << probe.y;
            EXPECT_NEAR(p[1], probe.colour.green, 10) << name;
            EXPECT_NEAR(p[2], probe.colour.blue, 10) << name;
        }
    }
}

TEST_F(ChannelPlayback, APlayerLayerThatShowsThePicturePixelForPixelConvertsItStraightIntoTheCanvas)
{
    const auto& clip = *demo_videos::demoClipNamed("canyon-light");
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL(clip.name), item);
    auto layer = ui::Layer::make();
    layer->setFrame({{0, 0}, {double(clip.width), double(clip.height)}});
    auto shown = PlayerLayer::make();
    shown->attach(layer);
    shown->setPlayer(player);
    // Draws the layer at the given scale and flushes the surface, so that callers may read its
    // memory directly. At scale 1 a pixel of the clip is a pixel of the image; at 0.5 the image
    // has half the width and height.
    auto drawAt = [&](double scale) {
        const auto image = ui::Renderer::renderImageAt(*layer, scale, foundation::sharedClock().now());
        cairo_surface_flush(image->surface());
        return image;
    };
    // The layer's first draw, pixel for pixel, asks its item for the decoder's planes; the pictures
    // after the seek come so.
    ASSERT_TRUE(waitFor([&] { return item->currentFrame() != nullptr; }));
    // This draw is made for its effect on the item, and its image is dropped. Without it the seek
    // below could deliver a converted picture and the check for planes would fail.
    drawAt(1);
    bool seeked = false;
    player->seekToTime(MediaTime::make(60, 30), MediaTime::zero(), MediaTime::zero(), [&](bool) { seeked = true; });
    ASSERT_TRUE(waitFor([&] { return seeked; }));
    const auto frame = item->currentFrame();
    ASSERT_TRUE(frame && frame->planes) << "the picture comes as the decoder's planes";
    // The draw before the seek may already have moved either counter, so the checks below compare
    // with the values read here.
    const long convertedBefore = shown->picturesConvertedInPlace(), paintedBefore = shown->picturesPainted();

    const auto whole = drawAt(1);
    EXPECT_EQ(shown->picturesConvertedInPlace(), convertedBefore + 1);
    EXPECT_EQ(shown->picturesPainted(), paintedBefore);
    // The same frame is drawn again at another scale, so only the scale can account for the change
    // of path from converting in place to painting.
    const auto half = drawAt(0.5);
    EXPECT_EQ(shown->picturesPainted(), paintedBefore + 1) << "a scaled picture is painted";
    for (const auto& probe : demo_videos::probePoints(clip)) {
        // Both images are probed at the same places of the clip, with the coordinates scaled and
        // cut to whole pixels: x 101 is read at 101 in the full image and at 50 in the half one.
        for (const auto& [image, scale] : {std::pair{whole, 1.0}, std::pair{half, 0.5}}) {
            const auto* row = cairo_image_surface_get_data(image->surface()) +
                              static_cast<int>(probe.y * scale) * cairo_image_surface_get_stride(image->surface());
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(probe.x * scale)];
            // The top byte of the pixel is alpha. It must be full, since planes carry no alpha and
            // the conversion has to fill it in.
            EXPECT_EQ(p >> 24, 0xffu) << "opaque at scale " << scale;
            EXPECT_NEAR(int((p >> 16) & 0xff), probe.colour.red, 10) << probe.x << "," << probe.y << " at scale " << scale;
            EXPECT_NEAR(int((p >> 8) & 0xff), probe.colour.green, 10) << probe.x << "," << probe.y << " at scale " << scale;
            EXPECT_NEAR(int(p & 0xff), probe.colour.blue, 10) << probe.x << "," << probe.y << " at scale " << scale;
        }
    }

    // Drawn scaled, the layer leaves the conversion to the item's worker: the pictures after the
    // next seek come converted, and are painted without a conversion on the drawing thread.
    seeked = false;
    // Three seconds, so a new picture is decoded and not the one at 2 seconds, which already came
    // as planes. The latest draw was at scale 0.5, and that is what the item has to go by.
    player->seekToTime(MediaTime::make(90, 30), MediaTime::zero(), MediaTime::zero(), [&](bool) { seeked = true; });
    ASSERT_TRUE(waitFor([&] { return seeked; }));
    const auto painted = item->currentFrame();
    ASSERT_TRUE(painted);
    EXPECT_FALSE(painted->planes) << "a picture the layer paints came as planes";
    EXPECT_TRUE(painted->pixels) << "the worker did not convert the picture";
}

TEST_F(ChannelPlayback, ASeekLandsWithinItsToleranceAndCompletesOnce)
{
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("canyon-light"), item);
    player->play();
    std::vector<bool> results;
    // The target is 7 seconds with 1 second allowed on either side, which gives the bounds 6 and 8
    // below. The seek is made while the clip plays, so playback should carry on from wherever it
    // lands.
    player->seekToTime(MediaTime::make(7 * 30, 30), MediaTime::make(30, 30), MediaTime::make(30, 30),
                       [&](bool finished) { results.push_back(finished); });
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    // Taken at once after the completion, because playback moves on. The wait that follows serves
    // two checks: a second completion would show up in the results, and the position must have
    // grown.
    const double landed = player->currentTime().seconds();
    waitFor([] { return false; }, 0.5);
    // Comparing with a vector of one true value checks both that the seek finished and that it
    // completed a single time.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_GE(landed, 6.0);
    EXPECT_LE(landed, 8.0);
    EXPECT_GT(player->currentTime().seconds(), landed) << "playback goes on after the seek";
}

TEST_F(ChannelPlayback, TheChosenCaptionsShowTheirCueAtItsTime)
{
    const auto& clip = *demo_videos::demoClipNamed("harbour-morning");
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL(clip.name), item);
    const auto group = item->asset()->mediaSelectionGroupForMediaCharacteristic(kMediaCharacteristicLegible);
    ASSERT_TRUE(group);
    // Position 1 is the second language; the expected text is taken from the same position in the
    // clip's own subtitles.
    item->selectMediaOption(group->options.at(1));
    bool landed = false;
    player->seekToTime(MediaTime::fromSeconds(1.0), MediaTime::zero(), MediaTime::zero(), [&](bool) { landed = true; });
    // The caption may become available later than the seek completes, so both are waited for.
    ASSERT_TRUE(waitFor([&] { return landed && !item->currentCaption().empty(); }));
    EXPECT_EQ(item->currentCaption(), clip.subtitles.at(1).cues.at(0).text);
    // Choosing no option must clear the caption at once, which is why nothing is waited for here.
    item->selectMediaOption(std::nullopt);
    EXPECT_EQ(item->currentCaption(), "");
}

// The demo captions map their cue times to the first segment's time stamp (not 0): each cue shows
// from its own time to its own end, with nothing in the pauses between cues.
TEST_F(ChannelPlayback, CaptionsKeepTheirCueTimesUnderTheStreamsTimestampMap)
{
    const auto& clip = *demo_videos::demoClipNamed("harbour-morning");
    const auto& cues = clip.subtitles.at(0).cues;
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL(clip.name), item);
    item->selectMediaOption(item->asset()->mediaSelectionGroupForMediaCharacteristic(kMediaCharacteristicLegible)->options.at(0));
    // Seeks without tolerance and returns the caption as it stands when the seek completes. An
    // empty result can therefore mean a pause between cues or captions that have not loaded yet.
    auto captionAt = [&](double seconds) {
        bool landed = false;
        player->seekToTime(MediaTime::fromSeconds(seconds), MediaTime::zero(), MediaTime::zero(), [&](bool) { landed = true; });
        EXPECT_TRUE(waitFor([&] { return landed; })) << seconds;
        return item->currentCaption();
    };
    const double inside = cues.at(1).start + 0.2;
    // Repeats the seek until a caption shows, which proves that the captions have loaded. Only
    // after that do the empty results below prove a pause between cues.
    ASSERT_TRUE(waitFor([&] { return !captionAt(inside).empty(); }));
    EXPECT_EQ(captionAt(inside), cues.at(1).text);
    // The middle of each pause is probed: with one cue ending at 3.0 and the next starting at 4.0
    // that would be 3.5. Cue times shifted by the stream's first time stamp would show text here
    // or miss it inside the cues.
    for (const double between : {(cues.at(0).end + cues.at(1).start) / 2, (cues.at(1).end + cues.at(2).start) / 2})
        EXPECT_EQ(captionAt(between), "") << between;
    // Just before the cue's end the text must still be there, so a cue that is cut short is
    // noticed as well.
    EXPECT_EQ(captionAt(cues.at(2).end - 0.2), cues.at(2).text);
}

TEST_F(ChannelPlayback, BadPlaylistsAndStreamsEndInTheFailedStatus)
{
    // One way for a stream to be unusable: what to open, and what to tell the service beforehand.
    struct Case {
        std::string name, url;
        foundation::Value fault;  // null: none
    };
    const std::string base = "/videos/clips/workshop-hour/";
    // The missing playlist and the clip without a picture need no command, as their addresses are
    // enough. The truncated case cuts the media playlist and leaves the master whole, so it fails
    // one step later than the cases that spoil the master.
    const std::vector<Case> cases{
        {"missing playlist", service->baseURL() + "/videos/clips/workshop-hour/absent.m3u8", {}},
        {"error status", clipURL("workshop-hour"),
         foundation::Value::dictionary({{"action", "setFault"}, {"path", base + "master.m3u8"}, {"status", 500}})},
        {"malformed playlist", clipURL("workshop-hour"),
         foundation::Value::dictionary({{"action", "setResponseBody"}, {"path", base + "master.m3u8"},
                                        {"body", "#EXTM3U\n#EXT-X-STREAM-INF:garbage\n\x01\x02nothing here\n"}})},
        {"no picture", clipURL("radio-tone"), {}},
        {"truncated playlist", clipURL("workshop-hour"),
         foundation::Value::dictionary({{"action", "setFault"}, {"path", base + "video.m3u8"}, {"body", "cut"}})},
    };
    for (const auto& c : cases) {
        if (!c.fault.isNull()) service->control(c.fault);
        std::shared_ptr<PlayerItem> item;
        auto player = readyPlayer(c.url, item);
        if (item->status() == PlayerItemStatus::ReadyToPlay) {
            // A cut playlist may still open: it then fails where its listing ends.
            player->play();
            // The result is not checked here, because the status expectation below reports a wait
            // that ran out, together with the name of the case.
            waitFor([&] { return item->status() == PlayerItemStatus::Failed; });
        }
        EXPECT_EQ(item->status(), PlayerItemStatus::Failed) << c.name;
        ASSERT_TRUE(item->error()) << c.name;
        EXPECT_EQ(item->error()->domain(), kMediaErrorDomain) << c.name;
        // The cases share one clip, so each must leave the service as it found it. A fault and a
        // replaced body are undone by separate commands, the body by sending null for its path;
        // both are sent whichever of the two was used.
        service->control(foundation::Value::dictionary({{"action", "clearFaults"}}));
        service->control(foundation::Value::dictionary({{"action", "setResponseBody"}, {"path", base + "master.m3u8"}, {"body", foundation::Value()}}));
    }
}

TEST_F(ChannelPlayback, AMissingSegmentFailsPlaybackWhereItIs)
{
    service->control(foundation::Value::dictionary(
        {{"action", "setFault"}, {"path", "/videos/clips/workshop-hour/segment003.ts"}, {"status", 404}}));
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("workshop-hour"), item);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    // The clip's segments last 2 seconds and are numbered from 000, so segment003 covers 6 to 8
    // seconds. Starting at 4.5, inside segment002, leaves 1.5 seconds that can still be played
    // before the gap.
    player->seekToTime(MediaTime::fromSeconds(4.5));
    player->play();
    ASSERT_TRUE(waitFor([&] { return count(kPlayerItemFailedToPlayToEndTimeNotification) > 0; }));
    EXPECT_EQ(item->status(), PlayerItemStatus::Failed);
    // Playback must use up the data it has and fail at 3 x 2 = 6 seconds, not as soon as the
    // request is refused.
    EXPECT_NEAR(player->currentTime().seconds(), 6.0, 0.3);
    EXPECT_EQ(count(kPlayerItemDidPlayToEndTimeNotification), 0u);
}

TEST_F(ChannelPlayback, TheFirstPictureNeedsOnlyTheFirstSegmentAndEachSegmentIsFetchedOnce)
{
    const std::string base = "/videos/clips/workshop-hour/";
    // The request log is shared by the suite, so it is emptied before the player is made. The hold
    // on the second segment must also be in place by then, or it could be fetched before it is
    // held.
    control({{"action", "clearRequests"}});
    control({{"action", "setFault"}, {"path", base + "segment001.ts"}, {"hold", true}});
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("workshop-hour"), item);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay) << "ready while the second segment is held back";
    // The picture is there without play() having been called: getting ready includes decoding the
    // first one.
    const auto first = item->currentFrame();
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->time, 0, 1e-3);
    // Clearing the faults also lets the held answer go, so the clip can play to its end.
    control({{"action", "clearFaults"}});
    player->play();
    ASSERT_TRUE(waitFor([&] { return count(kPlayerItemDidPlayToEndTimeNotification) > 0; }));
    const auto counts = requestCounts();
    int segments = 0;
    for (const auto& [path, times] : counts) {
        // rfind with position 0 matches only at the start, so this skips requests outside the
        // clip's directory. What remains includes the playlists, and they too may be fetched only
        // once.
        if (path.rfind(base, 0) != 0) continue;
        EXPECT_EQ(times, 1) << path;
        // The comparison adds 1 for a segment and 0 for a playlist.
        segments += path.ends_with(".ts");
    }
    // Segments 000 to 004, the whole clip. This makes sure that the loop above did not pass for
    // want of requests.
    EXPECT_EQ(segments, 5);
}

TEST_F(ChannelPlayback, ALateSegmentStallsWherePictureAndPositionAgreeAndPlaybackResumesThere)
{
    // With segment002 held, segments 000 and 001 are all the player can get: 2 x 2 = 4 seconds of
    // data.
    control({{"action", "setFault"}, {"path", "/videos/clips/workshop-hour/segment002.ts"}, {"hold", true}});
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("workshop-hour"), item);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    player->play();
    // The buffer may also be empty before playback has got going, so the position must be past 3
    // seconds as well for this to be the stall at 4.
    ASSERT_TRUE(waitFor([&] { return item->isPlaybackBufferEmpty() && player->currentTime().seconds() > 3; }));
    EXPECT_GE(count(kPlayerItemPlaybackStalledNotification), 1u);
    const double stoppedAt = player->currentTime().seconds();
    EXPECT_NEAR(stoppedAt, 4.0, 0.1) << "the stall comes where the data ends";
    const auto shown = item->currentFrame();
    ASSERT_TRUE(shown);
    // The last picture starts one frame before the data ends, so its time may trail the position
    // by that frame; the extra half covers rounding.
    EXPECT_NEAR(shown->time, stoppedAt, 1.5 * kOneFrame) << "the picture stops with the position";
    EXPECT_TRUE(item->isPlaybackBufferEmpty());
    waitFor([] { return false; }, 0.5);
    // Exact equality is meant: a clock that still crept on during the half second would fail this.
    EXPECT_EQ(player->currentTime().seconds(), stoppedAt) << "the clock stands while the data is late";
    EXPECT_EQ(player->rate(), 0.0f) << "and the rate is 0";
    control({{"action", "clearFaults"}});
    // Nobody calls play() again. The player has to resume by itself once the data arrives, and its
    // rate must return to 1.
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > stoppedAt + 0.5; }));
    EXPECT_EQ(player->rate(), 1.0f);
    EXPECT_EQ(count(kPlayerItemFailedToPlayToEndTimeNotification), 0u);
    ASSERT_TRUE(waitFor([&] { return count(kPlayerItemDidPlayToEndTimeNotification) > 0; }));
    // A stall is no failure, so the status has to stay ReadyToPlay through it and after the end.
    EXPECT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
}

// After a stall the next segment comes alone, less than the demuxer reads ahead of a full
// picture queue: the player resumes on what is downloaded, and stalls again where it ends.
TEST_F(ChannelPlayback, AStalledVideoResumesOnTheNextSegmentAlone)
{
    const std::string base = "/videos/clips/workshop-hour/";
    control({{"action", "setFault"}, {"path", base + "segment002.ts"}, {"hold", true}});
    // Two holds are set so that they can be lifted separately: releasing segment002 alone gives
    // the player data from 4 to 6 seconds and no more.
    control({{"action", "setFault"}, {"path", base + "segment003.ts"}, {"hold", true}});
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("workshop-hour"), item);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    player->play();
    ASSERT_TRUE(waitFor([&] { return item->isPlaybackBufferEmpty() && player->currentTime().seconds() > 3; }));
    const double stoppedAt = player->currentTime().seconds();
    control({{"action", "release"}, {"path", base + "segment002.ts"}});
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > stoppedAt + 0.5; })) << "playback never resumes";
    // Past 5 seconds it cannot be the first stall, which was at about 4. The second belongs at 6,
    // where segment002 ends.
    ASSERT_TRUE(waitFor([&] { return item->isPlaybackBufferEmpty() && player->currentTime().seconds() > 5; }));
    EXPECT_NEAR(player->currentTime().seconds(), 6.0, 0.1) << "the second stall comes where the segment ends";
    control({{"action", "clearFaults"}});
    ASSERT_TRUE(waitFor([&] { return count(kPlayerItemDidPlayToEndTimeNotification) > 0; }));
    EXPECT_EQ(count(kPlayerItemFailedToPlayToEndTimeNotification), 0u);
}

TEST_F(ChannelPlayback, ABrokenSegmentIsFetchedAgainOrFailsPlaybackWhereItStarts)
{
    // How the segment is spoiled, for how many requests, and whether playback is expected to
    // survive it.
    struct Case {
        const char* body;
        int times;  // 0: every request
        bool plays;
    };
    // Each kind of damage is tried once and for good. A fault that applies to one request is gone
    // when the segment is fetched again, so the clip plays through; a lasting one must end in
    // failure.
    for (const Case c : {Case{"truncate", 1, true}, Case{"cut", 1, true}, Case{"truncate", 0, false}, Case{"cut", 0, false}}) {
        SCOPED_TRACE(std::string(c.body) + (c.times == 0 ? " always" : " once"));
        // The cases run within one test and one fixture, so notices from the case before would be
        // counted again.
        notices_.clear();
        auto fault = foundation::Value::dictionary(
            {{"action", "setFault"}, {"path", "/videos/clips/workshop-hour/segment002.ts"}, {"body", c.body}});
        // The count is left out for a lasting fault, since without it the service spoils every
        // request.
        if (c.times > 0) fault.asDictionary()["times"] = c.times;
        service->control(fault);
        std::shared_ptr<PlayerItem> item;
        auto player = readyPlayer(clipURL("workshop-hour"), item);
        ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
        // Second 3 lies in segment001, so playback runs for about a second before it reaches the
        // broken segment at 4.
        player->seekToTime(MediaTime::fromSeconds(3));
        player->play();
        // Stall notices may come while the segment is fetched again and do not decide the outcome.
        // The wait goes on until the latest notice is the end or the failure.
        ASSERT_TRUE(waitFor([&] { return !notices_.empty() && notices_.back().first != kPlayerItemPlaybackStalledNotification; }));
        if (c.plays) {
            EXPECT_EQ(count(kPlayerItemDidPlayToEndTimeNotification), 1u);
            EXPECT_EQ(count(kPlayerItemFailedToPlayToEndTimeNotification), 0u);
        } else {
            EXPECT_EQ(count(kPlayerItemFailedToPlayToEndTimeNotification), 1u);
            // The position must be the start of segment002, so none of the broken data counts as
            // played.
            EXPECT_NEAR(player->currentTime().seconds(), 4.0, 0.1);
            ASSERT_TRUE(item->error());
            const std::string reason = failureReasonOf(*item->error());
            // The reason has to name the segment, so that a failure can be traced to the file that
            // caused it.
            EXPECT_NE(reason.find("segment002.ts"), std::string::npos) << reason;
        }
        control({{"action", "clearFaults"}});
    }
}

TEST_F(ChannelPlayback, ALongVideoOfTheFeedsPlaysOnAcrossTheRepeatsOfItsClip)
{
    const std::string address = feedAddressOf("harbour-morning");
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(address, item);
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    const double length = item->duration().seconds();
    EXPECT_NEAR(length, catalogueSecondsOf(address), 1.0);
    // Makes sure the video is long enough to contain several passes of the clip.
    ASSERT_GT(length, 120);
    // Across the seam of the third pass of the clip and on to the end.
    const double seam = 3 * demo_videos::demoClipNamed("harbour-morning")->seconds;
    // Playback starts a second before the seam and is watched until a second after it. For a clip
    // of 20 seconds the seam would be at 60, with the seek to 59 and the wait until past 61.
    player->seekToTime(MediaTime::fromSeconds(seam - 1));
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->currentTime().seconds() > seam + 1; }));
    const auto shown = item->currentFrame();
    ASSERT_TRUE(shown);
    // The picture's time must follow the position in the whole video. If it began again with each
    // pass of the clip, it would be far off here.
    EXPECT_NEAR(shown->time, player->currentTime().seconds(), 0.2);
    // Jumps close to the end to save playing the rest. The player is still running, so no further
    // play() is needed.
    player->seekToTime(MediaTime::fromSeconds(length - 2));
    ASSERT_TRUE(waitFor([&] { return count(kPlayerItemDidPlayToEndTimeNotification) > 0; }));
    EXPECT_EQ(count(kPlayerItemFailedToPlayToEndTimeNotification), 0u);
}

TEST_F(ChannelPlayback, AStreamLargerThanTheResolutionLimitIsRefusedWithItsSize)
{
    const std::string base = "/videos/clips/canyon-light/";
    // Only the master playlist is replaced, and it still points to the clip's ordinary media
    // playlist. The size 7680x4320 exists nowhere but in its RESOLUTION attribute, so the refusal
    // has to rest on what is declared there.
    control({{"action", "setResponseBody"}, {"path", base + "master.m3u8"},
             {"body", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=90000000,RESOLUTION=7680x4320,CODECS=\"avc1.640033,mp4a.40.2\"\n"
                      "video.m3u8\n"}});
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("canyon-light"), item);
    // The item has settled by now, so the real playlist can be put back. This is done before the
    // assertions, because one that fails leaves the test at once and would leave the false
    // playlist to later tests.
    control({{"action", "setResponseBody"}, {"path", base + "master.m3u8"}, {"body", foundation::Value()}});
    EXPECT_EQ(item->status(), PlayerItemStatus::Failed);
    ASSERT_TRUE(item->error());
    const std::string reason = failureReasonOf(*item->error());
    // The reason must give both the size of the stream and the limit, 4096x2160, that it exceeds.
    EXPECT_NE(reason.find("7680x4320"), std::string::npos) << reason;
    EXPECT_NE(reason.find("4096x2160"), std::string::npos) << reason;
}

TEST_F(ChannelPlayback, ASeekPastTheEndEndsTheItemOnce)
{
    std::shared_ptr<PlayerItem> item;
    auto player = readyPlayer(clipURL("workshop-hour"), item);
    player->play();
    // The clip is only about 10 seconds long, so 60 is well beyond its end. The seek is expected
    // to count as reaching the end, though playback is already under way.
    player->seekToTime(MediaTime::fromSeconds(60));
    ASSERT_TRUE(waitFor([&] { return count(kPlayerItemDidPlayToEndTimeNotification) > 0; }));
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(count(kPlayerItemDidPlayToEndTimeNotification), 1u);
}

TEST_F(ChannelPlayback, AnItemDroppedMidLoadReleasesItsWorker)
{
    // The service holds every answer; the item goes away while it waits.
    service->control(foundation::Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"hold", true}}));
    // Declared outside the block so that it outlives the item and the player, and can still be
    // asked how its load ended.
    std::shared_ptr<Asset> asset;
    {
        auto item = PlayerItem::withURL(clipURL("canyon-light"));
        asset = item->asset();
        auto player = QueuePlayer::withItems({item});
        // Waits until the service reports a request it is holding, so the load is known to be
        // under way when the item is dropped.
        ASSERT_TRUE(waitFor([&] { return service->controlQuery("/_control/held")["held"]["*"].getInteger() > 0; }));
        EXPECT_EQ(asset->statusOfValue(kAssetKeyPlayable), KeyValueStatus::Loading);
        // The player lets go of the item here; the last references held by the test go at the end
        // of the block.
        player->removeAllItems();
    }
    // The load stopped with the item instead of running on to its end.
    EXPECT_EQ(asset->statusOfValue(kAssetKeyPlayable), KeyValueStatus::Cancelled);
    // Held answers are let go only after the load has been seen to be cancelled. The wait that
    // follows gives a worker still running the chance to send a notification, and none may come.
    service->control(foundation::Value::dictionary({{"action", "clearFaults"}}));
    waitFor([] { return false; }, 0.5);
    EXPECT_TRUE(notices_.empty());
}

}  // namespace
}  // namespace media

namespace media {
namespace {

TEST_F(ChannelPlayback, ThePlayToolWritesTheScreenshotAtTheTimeAsked)
{
    const auto& clip = *demo_videos::demoClipNamed("canyon-light");
    const std::string file = ::testing::TempDir() + "/play-shot.png";
    // The directory of the built programs comes from the environment, and OVL_BIN_DIR must be set.
    // The address and the file name are quoted so that the shell passes each as one argument.
    const std::string command = std::string(std::getenv("OVL_BIN_DIR")) + "/play '" + clipURL(clip.name) +
                                "' --screenshot-at 2.0 '" + file + "'";
    // Blocks until the tool has exited. The status is 0 only if the shell found the tool and it
    // reported success, so the file can be read afterwards.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Cairo returns a surface object even when the file is absent or unreadable, so the status is
    // what must be checked, not the pointer.
    cairo_surface_t* shot = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(shot), clip.width);
    for (const auto& probe : demo_videos::probePoints(clip)) {
        // The address is worked out in bytes: y rows of the stride, then 4 bytes for each pixel,
        // so x 10 lies 40 bytes into its row. The word read there has the same channel layout as
        // the rendered images.
        const auto pixel = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(shot) +
                                                                   probe.y * cairo_image_surface_get_stride(shot) + probe.x * 4);
        EXPECT_NEAR(int((pixel >> 16) & 0xff), probe.colour.red, 10);
        EXPECT_NEAR(int((pixel >> 8) & 0xff), probe.colour.green, 10);
        EXPECT_NEAR(int(pixel & 0xff), probe.colour.blue, 10);
    }
    // The surface belongs to the test and is released here, and the picture file is removed from
    // the temporary directory.
    cairo_surface_destroy(shot);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace media
