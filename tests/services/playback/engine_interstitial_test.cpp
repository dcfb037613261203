/*
 * Drives the playback engine through its two ways of covering the gap before a video: a native
 * interstitial drawn by the delegate while the player waits, and a movie queued as a player item
 * ahead of its video. Tests switch AirPlay or picture in picture on, let playback move on with
 * advance(), and then read the engine's queue and the recorder's calls. A native interstitial
 * stays up until the test calls its stored completion in recorder.nativeCompletions, so a test
 * that wants the video running has to call it. The external output is shared, not owned by one
 * engine.
 */
#include <filesystem>

#include "services/data/local_urls.h"
#include "tests/services/playback/engine_fixture.h"

namespace ovl::test {
namespace {

using Calls = std::vector<std::string>;
using Queue = std::vector<std::string>;

media::SimulatedManifest lasting(double seconds)
{
    media::SimulatedManifest manifest;
    manifest.duration = seconds;
    return manifest;
}

// Supplies what both kinds of interstitial need: a player view bound to the engine's player, and a
// recorder that accepts native interstitials and keeps their completions.
class InterstitialTest : public EngineTest {
protected:
    InterstitialTest()
    {
        playerView = std::make_shared<OVLVideoPlayerView>();
        playerView->setPlayer(engine->player());
        // The lambda reads the member at each call, so a view assigned later would be the one the
        // engine gets.
        datasource->currentVideoPlayerView = [this] { return playerView; };
        // Without this the host draws nothing, the video starts at once and nativeCompletions
        // stays empty.
        recorder.answerNativeInterstitials();
    }
    void startAirPlay() { media::ExternalOutput::shared().setRouteName("Living Room Television"); }
    void stopAirPlay() { media::ExternalOutput::shared().setRouteName(std::nullopt); }
    // Call it once a video is playing, as the tests here do. The short advance lets the start take
    // effect before the engine is asked about it.
    void startPictureInPicture()
    {
        engine->pictureInPictureController()->startPictureInPicture();
        advance(0.1);
    }
};

// The category picks the file name, in lower case and with underscores for spaces: both "Sky &
// Space" and "sky & space" lead to sky_&_space.mp4. "Pottery" has no file of its own and falls
// back to default.mp4.
TEST_F(InterstitialTest, MovieNamesAreLowerCaseAndMissingCategoriesUseTheBlueDefault)
{
    const auto sky = shipDefaultInterstitial("sky_&_space.mp4");
    const auto blue = shipDefaultInterstitial("default.mp4");
    const auto upper = engine->interstitialMovieForPlaybackEntry(entry(1, "comet", {}, "Sky & Space"));
    const auto lower = engine->interstitialMovieForPlaybackEntry(entry(2, "nebula", {}, "sky & space"));
    const auto unknown = engine->interstitialMovieForPlaybackEntry(entry(3, "kiln", {}, "Pottery"));
    // This must stop the test on failure, because the lines below dereference all three results.
    ASSERT_TRUE(upper && lower && unknown);
    EXPECT_EQ(upper->path, sky);
    EXPECT_EQ(lower->path, sky);
    EXPECT_TRUE(upper->isDefault);
    EXPECT_EQ(unknown->path, blue);
    // The video's own rendered movie, once cached, comes first.
    const auto own = OVLLocalURLs::ovl_cachedInterstitialAssetURLForVideoID(3'000'000'002);
    // The content is no real movie; the lookup goes by the file being there. The identifier is
    // above 2'147'483'647, so it would not survive a signed 32-bit integer on its way into the
    // path.
    writeFile(own, "movie");
    // The category's movie is still on disk and would match as well, so this pins the order of the
    // lookup.
    const auto rendered = engine->interstitialMovieForPlaybackEntry(entry(3'000'000'002, "quasar", {}, "Sky & Space"));
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->path, own.string());
    EXPECT_FALSE(rendered->isDefault);
}

// One row of the decision table: four conditions, then the expected answer of
// shouldUseRenderedInterstitial().
struct RuleCase {
    const char* systemVersion;
    bool pictureInPicture;
    bool airPlay;
    // An interstitial movie has already met an unknown error over AirPlay, which stops AirPlay
    // from counting as a reason to use movies.
    bool airPlayFailedBefore;
    bool rendered;
};

class RenderedRuleTest : public InterstitialTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RenderedRuleTest, DecidesBetweenRenderedAndNative)
{
    const auto rule = GetParam();
    ovl_setSystemVersion(rule.systemVersion);
    shipDefaultInterstitial("history.mp4", 2, 0.3);
    auto first = entry(11, "harbour", lasting(30));
    auto second = entry(12, "glacier", lasting(30));
    // Playing this movie ends in an unknown error. The set is keyed by URL string, so the path is
    // turned into a file URL first. Rows without an earlier failure do not reach the movie, since
    // the first video lasts 30 seconds.
    backend->unknownErrorURLs.insert(
        foundation::Url::fileURLWithPath(OVLLocalURLs::ovl_defaultInterstitialURLForCategory("history", true).string())
            .absoluteString());
    play({first, second});
    advance(0.5);
    // The first video is held by its native interstitial until this call. The advance before it is
    // needed for the completion to have been stored.
    recorder.nativeCompletions.front()();
    advance(0.5);
    if (rule.pictureInPicture) startPictureInPicture();
    if (rule.airPlay) startAirPlay();
    if (rule.airPlayFailedBefore) {
        // The interstitial movie of the next entry fails on the external screen.
        engine->moveToPlaybackEntry(second);
        advance(3);
        // An unknown error is absorbed: the engine goes on without the movie and the delegate
        // hears nothing.
        EXPECT_EQ(recorder.count("failedInterstitial:12"), 0);
    }
    EXPECT_EQ(engine->shouldUseRenderedInterstitial(), rule.rendered);
    // The two answers differ in one case: after a failed movie AirPlay is still active although
    // movies are no longer used. In the 8.4 rows both are false, even with a route or picture in
    // picture started.
    EXPECT_EQ(engine->pipOrAirplayActive(), rule.rendered || rule.airPlayFailedBefore);
}

// At 9.0 and 10.0 either picture in picture or AirPlay brings in movies; at 8.4 neither does. An
// earlier failure cancels AirPlay's vote alone: with AirPlay only the answer turns false, but with
// picture in picture also on it stays true.
INSTANTIATE_TEST_SUITE_P(Table, RenderedRuleTest,
                         ::testing::Values(RuleCase{"10.0", false, false, false, false},
                                           RuleCase{"10.0", true, false, false, true},
                                           RuleCase{"10.0", false, true, false, true},
                                           RuleCase{"9.0", true, true, false, true},
                                           RuleCase{"8.4", true, false, false, false},
                                           RuleCase{"8.4", false, true, false, false},
                                           RuleCase{"10.0", false, true, true, false},
                                           RuleCase{"10.0", true, true, true, true}));

// A video that becomes ready behind a native interstitial has to wait for it, even when it took
// several reloads to get there.
TEST_F(InterstitialTest, AVideoRetriedWhileItsInterstitialShowsStartsAtZeroWhenTheInterstitialEnds)
{
    media::SimulatedManifest unreachable = lasting(10);
    unreachable.loadFails = true;
    auto flaky = entry(31, "storm", unreachable);
    // As the phone player does, a presentation asked for by a retry ends at once.
    auto present = recorder.delegate->presentNativeInterstitial;
    // With a completion already stored, done runs straight away; otherwise the saved handler
    // stores it. The copy in present has to be taken before this assignment, or the lambda would
    // end up calling itself.
    recorder.delegate->presentNativeInterstitial = [this, present](OVLVideoPlaybackManager& manager, bool animated,
                                                                   const OVLPlaybackEntryRef& shown,
                                                                   const OVLInterstitialAttributesRef& attributes,
                                                                   std::function<void()> done) {
        if (!recorder.nativeCompletions.empty()) return done();
        present(manager, animated, shown, attributes, std::move(done));
    };
    play({flaky});
    advance(0.5);
    // The loop sees one and then two failures and reloads after each, so the broken asset is tried
    // three times before it is replaced.
    for (int failures = 1; failures < 3; ++failures) {
        ASSERT_EQ(recorder.count("failedVideo:31"), failures);
        engine->reloadPlaybackEntry(flaky);
        advance(0.5);
    }
    // The entry object stays the same; what changes is the asset its address leads to.
    addToBackend(flaky, lasting(10));
    engine->reloadPlaybackEntry(flaky);
    advance(3);
    const auto item = engine->player()->currentItem();
    ASSERT_TRUE(item);
    ASSERT_EQ(item->status(), media::PlayerItemStatus::ReadyToPlay);
    EXPECT_EQ(engine->player()->rate(), 0.0f) << "the interstitial is still on screen";
    EXPECT_NEAR(item->currentTime().seconds(), 0, 1e-3);
    // The first presentation is the one still stored; those asked for by the reloads ended at
    // once.
    ASSERT_EQ(recorder.nativeCompletions.size(), 1u);
    recorder.nativeCompletions.front()();
    advance(1);
    EXPECT_EQ(engine->player()->rate(), 1.0f);
    // Time counts from the completion. Had the video run behind the interstitial, the three
    // seconds before it would have put the position near 4.
    EXPECT_NEAR(item->currentTime().seconds(), 1, 0.05);
}

// Switching to AirPlay in mid-video rebuilds what follows the playing item and leaves that item
// alone.
TEST_F(InterstitialTest, StartingAirPlayRequeuesTheNextEntryWithItsMovie)
{
    shipDefaultInterstitial("default.mp4", 2);
    auto first = entry(11, "harbour", lasting(4), "Gardening");
    auto second = entry(12, "glacier", lasting(3), "Gardening");
    play({first, second});
    advance(0.5);
    recorder.nativeCompletions.front()();
    ASSERT_EQ(queue(), (Queue{"Video:11", "Video:12"}));
    startAirPlay();
    advance(0.1);
    EXPECT_EQ(queue(), (Queue{"Video:11", "Default-Interstitial:12", "Video:12"}));
    EXPECT_EQ(engine->playbackEntryInTransition(), first);
    // Cleared so that the list below holds just the calls made after the switch.
    recorder.calls.clear();
    // About 3.9 seconds of the first video are left and the second takes 3, which leaves some
    // three seconds for the movie between them.
    advance(10);
    EXPECT_EQ(recorder.calls, (Calls{"didFinishVideo:11", "willBeginInterstitial:12", "didFinishInterstitial:12",
                                     "willBeginVideo:12", "didFinishVideo:12"}));
    // No native interstitial is drawn while the movies play.
    EXPECT_EQ(recorder.nativeCompletions.size(), 1u);
}

// The error counts against the whole AirPlay session, not the one movie: movies queued for later
// entries go too, and restarting the route clears the mark.
TEST_F(InterstitialTest, AnUnknownErrorOverAirPlayDropsInterstitialMoviesUntilAirPlayRestarts)
{
    const auto movie = shipDefaultInterstitial("default.mp4", 2, 0.3);
    backend->unknownErrorURLs.insert(foundation::Url::fileURLWithPath(movie).absoluteString());
    auto first = entry(11, "harbour", lasting(30), "Gardening");
    auto second = entry(12, "glacier", lasting(30), "Gardening");
    auto third = entry(13, "canyon", lasting(30), "Gardening");
    // Started before play(), so the first entry gets a movie as well.
    startAirPlay();
    play({first, second, third});
    advance(0.2);
    ASSERT_TRUE(engine->isPlayingRenderedInterstitial());
    // The third entry is absent because the engine queues one entry ahead of the current one.
    EXPECT_EQ(queue(), (Queue{"Default-Interstitial:11", "Video:11", "Default-Interstitial:12", "Video:12"}));
    // The simulated movie runs dry and fails with -11800; its video plays on.
    advance(3);
    EXPECT_EQ(recorder.count("failedInterstitial:11"), 0);
    // The delegate is asked for a native interstitial even though a movie is queued. There is no
    // didFinishInterstitial, since the movie broke off instead of ending.
    EXPECT_EQ(recorder.calls, (Calls{"presentNative:11", "willBeginInterstitial:11", "willBeginVideo:11"}));
    EXPECT_EQ(engine->player()->rate(), 1.0f);
    EXPECT_FALSE(engine->shouldUseRenderedInterstitial());
    // Matching on the common part of the label covers default and rendered movies alike.
    for (const auto& item : queue()) EXPECT_EQ(item.find("Interstitial"), std::string::npos) << item;
    stopAirPlay();
    startAirPlay();
    EXPECT_TRUE(engine->shouldUseRenderedInterstitial());
}

// Counterpart of the unknown error: a movie that breaks off half a second in with another error is
// reported as a failed interstitial.
TEST_F(InterstitialTest, OtherInterstitialFailuresReachTheDelegate)
{
    media::SimulatedManifest failing = lasting(2);
    failing.failsAt = 0.5;
    const auto movie = shipDefaultInterstitial("default.mp4");
    backend->simulated.addAsset(foundation::Url::fileURLWithPath(movie).absoluteString(), failing);
    startAirPlay();
    play({entry(11, "harbour", lasting(30), "Gardening")});
    advance(2);
    EXPECT_EQ(recorder.count("failedInterstitial:11"), 1);
}

TEST_F(InterstitialTest, ADefaultMovieIsSwappedForTheRenderedOneWhenItArrivesInTime)
{
    shipDefaultInterstitial("default.mp4", 2);
    std::vector<std::string> composed;
    // This composer finishes inside the call. The file and its asset have to exist before success
    // runs, because the engine may use the movie from then on. It captures locals by reference, so
    // it must not be called after the test body has returned.
    engine->setInterstitialMovieComposer(
        [&](const OVLInterstitialAttributesRef&, const std::string& target, std::function<void(const std::string&)> success,
            std::function<void(const foundation::Error&)>) {
            composed.push_back(target);
            writeFile(target, "movie");
            backend->simulated.addAsset(foundation::Url::fileURLWithPath(target).absoluteString(), lasting(2));
            success(target);
        });
    // Rendering needs attributes for the entry; without them it fails, as the next test shows.
    datasource->interstitialAttributesForPlaybackEntry = [](const OVLPlaybackEntryRef&) {
        // Behind the pointer lies an int, so it serves as a non-null value and must not be
        // dereferenced. The deleter casts back to int* so that delete matches the new.
        return std::shared_ptr<OVLInterstitialAPIAttributes>(reinterpret_cast<OVLInterstitialAPIAttributes*>(new int(0)),
                                                              [](OVLInterstitialAPIAttributes* p) {
                                                                  delete reinterpret_cast<int*>(p);
                                                              });
    };
    auto first = entry(11, "harbour", lasting(30), "Gardening");
    auto second = entry(12, "glacier", lasting(30), "Gardening");
    startAirPlay();
    play({first, second});
    advance(1);
    // The first entry's default was already playing; the second one's is replaced.
    EXPECT_EQ(queue(), (Queue{"Default-Interstitial:11", "Video:11", "Rendered-Interstitial:12", "Video:12"}));
    // The first entry's movie was made too, late for this play but ready for the next.
    EXPECT_EQ(composed.size(), 2u);
    // The file serves the next play at once, with nothing rendered.
    engine->unloadEnqueuedData();
    // Emptied so that anything found here later means a new rendering.
    composed.clear();
    play({first});
    advance(1);
    EXPECT_EQ(queue(), (Queue{"Rendered-Interstitial:11", "Video:11"}));
    EXPECT_TRUE(composed.empty());
}

// The datasource offers no attributes here, so there is nothing to render from. The failure block
// runs before the call returns, which is why no advance is needed.
TEST_F(InterstitialTest, RenderingWithoutAttributesFailsWithCodeSix)
{
    auto first = entry(11, "harbour");
    std::optional<foundation::Error> failure;
    engine->prepareRenderedInterstitialForPlaybackEntry(
        first, false, [](const std::string&) { FAIL(); }, [&](const foundation::Error& error) { failure = error; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), 6);
    EXPECT_EQ(failure->localizedDescription(), "Unable to generate interstitial");
}

TEST_F(InterstitialTest, PurgingRemovesTheMovieFolders)
{
    const auto rendered = OVLLocalURLs::ovl_cachedInterstitialAssetURLForVideoID(11);
    const auto generated = OVLLocalURLs::ovl_defaultInterstitialURLForCategory("history", false);
    writeFile(rendered, "movie");
    writeFile(generated, "movie");
    // The two purges have separate scopes: this one takes movies made for single videos and has to
    // leave those generated for a category.
    OVLVideoPlaybackManager::purgeDynamicRenderedInterstitials();
    EXPECT_FALSE(std::filesystem::exists(rendered));
    EXPECT_TRUE(std::filesystem::exists(generated));
    OVLVideoPlaybackManager::purgeDefaultRenderedInterstitials();
    EXPECT_FALSE(std::filesystem::exists(generated));
    // The locators make their folders again.
    EXPECT_TRUE(std::filesystem::is_directory(OVLLocalURLs::ovl_interstitialCacheDirectory()));
}

}  // namespace
}  // namespace ovl::test
