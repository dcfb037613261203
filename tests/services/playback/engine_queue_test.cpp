/*
 * Checks how the engine turns an ordered list of entries into a short player queue, and which
 * delegate calls result from moves, reloads, retries and failures. Each entry's manifest scripts
 * how its asset behaves; play(), or setList() followed by reloadData() and a move, sets the engine
 * going, and advance() lets time pass. The outcome is read from queue() and from recorder.calls,
 * where the order of calls matters as much as their presence. Unless a test asks for native
 * interstitials, videos start without one.
 */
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

// Once the last entry has ended there is no current entry; the engine does not wrap round to the
// start.
TEST_F(EngineTest, AListPlaysThroughAndItsLastEntryEnds)
{
    auto first = entry(11, "harbour", lasting(4));
    auto second = entry(12, "glacier", lasting(3));
    play({first, second});
    advance(0.5);
    EXPECT_EQ(engine->currentPlaybackEntry(), first);
    EXPECT_EQ(engine->nextPlaybackEntry(), second);
    EXPECT_EQ(engine->previousPlaybackEntry(), nullptr);
    // The next entry is preloaded behind the current one.
    EXPECT_EQ(queue(), (Queue{"Video:11", "Video:12"}));
    // The two videos take 4 + 3 = 7 seconds, so this runs past the end of the list.
    advance(10);
    EXPECT_EQ(recorder.calls, (Calls{"willBeginVideo:11", "didFinishVideo:11", "willBeginVideo:12", "didFinishVideo:12"}));
    EXPECT_EQ(engine->currentPlaybackEntry(), nullptr);
}

TEST_F(EngineTest, AOneVideoListReportsItsEnd)
{
    auto only = entry(21, "orchard", lasting(2));
    play({only});
    advance(5);
    EXPECT_EQ(recorder.calls, (Calls{"willBeginVideo:21", "didFinishVideo:21"}));
    EXPECT_TRUE(engine->player()->items().empty());
}

// A reload keeps the list but drops the items and does not start again by itself; someone has to
// move to an entry. A pending picture in picture restoration is the exception, tested further
// down.
TEST_F(EngineTest, ReloadEmptiesThePlayerEvenForAnUnchangedList)
{
    auto first = entry(11, "harbour");
    play({first, entry(12, "glacier")});
    advance(0.5);
    ASSERT_FALSE(engine->player()->items().empty());
    engine->reloadData();
    EXPECT_TRUE(engine->player()->items().empty());
    EXPECT_EQ(engine->currentPlaybackEntry(), nullptr);
    EXPECT_EQ(engine->orderedPlaybackEntries().size(), 2u);
    // A reload does not report the dropped item as finished.
    EXPECT_EQ(recorder.count("didFinishVideo:11"), 0);
}

// Unlike a reload, an unload also forgets the list.
TEST_F(EngineTest, UnloadClearsEverythingButTheCollectionTitle)
{
    engine->setCollectionTitle("Island Journeys");
    auto first = entry(11, "harbour");
    play({first, entry(12, "glacier")});
    advance(0.5);
    engine->unloadEnqueuedData();
    EXPECT_EQ(engine->nextPlaybackEntry(), nullptr);
    EXPECT_EQ(engine->previousPlaybackEntry(), nullptr);
    EXPECT_TRUE(engine->orderedPlaybackEntries().empty());
    EXPECT_TRUE(engine->player()->items().empty());
    EXPECT_EQ(engine->collectionTitle(), "Island Journeys");
    // Outside a reload, removing the current item reports it finished.
    EXPECT_EQ(recorder.count("didFinishVideo:11"), 1);
}

TEST_F(EngineTest, MovingToTheCurrentEntryDoesNothing)
{
    auto first = entry(11, "harbour");
    play({first});
    advance(0.5);
    // A copy of the load counts for all addresses, so the comparison would also catch an
    // unexpected load of some other video.
    const auto loads = backend->loads;
    engine->moveToPlaybackEntry(first);
    advance(0.5);
    EXPECT_EQ(backend->loads, loads);
    EXPECT_EQ(recorder.count("willBeginVideo:11"), 1);
}

// The first address parses, but with three slashes its host is empty; the second entry has no
// address at all. Both are refused inside moveToPlaybackEntry(), so the calls are there without an
// advance.
TEST_F(EngineTest, InvalidContentURLsFailWithCodeOne)
{
    auto noHost = OVLVideoPlaybackEntry::playbackEntry(31, "file:///videos/31.m3u8", "Night Market", "Culture", std::nullopt);
    auto noURL = OVLVideoPlaybackEntry::playbackEntry(32, std::nullopt, "Salt Roads", "History", std::nullopt);
    setList({noHost, noURL});
    engine->reloadData();
    engine->moveToPlaybackEntry(noHost);
    engine->moveToPlaybackEntry(noURL);
    EXPECT_EQ(recorder.calls, (Calls{"failedVideo:31", "failedVideo:32"}));
    ASSERT_EQ(recorder.errors.size(), 2u);
    for (const auto& error : recorder.errors) {
        EXPECT_EQ(error.domain(), kOVLVideoPlayerErrorDomain);
        EXPECT_EQ(error.code(), 1);
        EXPECT_EQ(error.localizedDescription(), "Unable to play asset with invalid URL.");
    }
    // A refused entry must not stay behind as the one being waited for.
    EXPECT_EQ(engine->pendingPlaybackEntry(), nullptr);
}

// The item already waiting in the queue is used as it is, without a second load of its asset.
TEST_F(EngineTest, MovingToThePreloadedEntryOnlyAdvances)
{
    auto first = entry(11, "harbour", lasting(30));
    auto second = entry(12, "glacier", lasting(30));
    play({first, second, entry(13, "canyon", lasting(30))});
    advance(0.5);
    ASSERT_EQ(queue(), (Queue{"Video:11", "Video:12"}));
    // The preload has already loaded this address, so the test compares counts instead of
    // expecting zero.
    const int secondLoads = backend->loads[second->contentURL->absoluteString()];
    engine->moveToPlaybackEntry(second);
    advance(0.5);
    EXPECT_EQ(backend->loads[second->contentURL->absoluteString()], secondLoads);
    EXPECT_EQ(engine->currentPlaybackEntry(), second);
    // After the move the engine preloads the next entry, so the queue is two items long again.
    EXPECT_EQ(queue(), (Queue{"Video:12", "Video:13"}));
}

// Skipping over the preloaded entry drops its item. Video 12 had not begun, so it leaves no call,
// while video 11 is reported as finished.
TEST_F(EngineTest, MovingElsewhereReplacesWhatFollowsTheCurrentItem)
{
    auto first = entry(11, "harbour", lasting(30));
    auto third = entry(13, "canyon", lasting(30));
    play({first, entry(12, "glacier", lasting(30)), third});
    advance(0.5);
    engine->moveToPlaybackEntry(third);
    advance(0.5);
    EXPECT_EQ(engine->currentPlaybackEntry(), third);
    // The third entry is the last of the list, so nothing is queued behind it.
    EXPECT_EQ(queue(), (Queue{"Video:13"}));
    EXPECT_EQ(recorder.calls, (Calls{"willBeginVideo:11", "didFinishVideo:11", "willBeginVideo:13"}));
}

// Zero is an ordinary identifier and must not be taken as a sign that there is no video.
TEST_F(EngineTest, AVideoWithIdentifierZeroStarts)
{
    auto zero = entry(0, "dawn", lasting(2));
    play({zero});
    advance(0.5);
    EXPECT_EQ(engine->currentPlaybackEntry(), zero);
    EXPECT_EQ(recorder.calls, (Calls{"willBeginVideo:0"}));
}

// 4'294'967'311 is 2^32 + 15, so cut to 32 bits it would become 15. The lookup of 15 has to find
// nothing, and the queue labels have to carry the full number.
TEST_F(EngineTest, IdentifiersBeyondThirtyTwoBitsKeepTheirItems)
{
    auto large = entry(4'294'967'311, "delta", lasting(2));
    auto next = entry(4'294'967'312, "estuary", lasting(2));
    play({large, next});
    advance(0.5);
    EXPECT_EQ(engine->playbackEntryWithIdentifier(4'294'967'311), large);
    EXPECT_EQ(engine->playbackEntryWithIdentifier(15), nullptr);
    EXPECT_EQ(queue(), (Queue{"Video:4294967311", "Video:4294967312"}));
    advance(5);
    EXPECT_EQ(recorder.calls, (Calls{"willBeginVideo:4294967311", "didFinishVideo:4294967311",
                                     "willBeginVideo:4294967312", "didFinishVideo:4294967312"}));
}

// failsAt counts in the video's own time: the second video starts after one second and breaks two
// seconds later, well within the five. Its being preloaded must not bring the failure forward.
TEST_F(EngineTest, FailuresReachTheDelegateInOrder)
{
    media::SimulatedManifest failing = lasting(10);
    failing.failsAt = 2;
    auto first = entry(11, "harbour", lasting(1));
    auto second = entry(12, "glacier", failing);
    play({first, second});
    advance(5);
    ASSERT_EQ(recorder.calls, (Calls{"willBeginVideo:11", "didFinishVideo:11", "willBeginVideo:12", "failedVideo:12"}));
    // A playback error keeps the domain of the media layer, whereas a refused address is reported
    // in the engine's own domain.
    EXPECT_EQ(recorder.errors.back().domain(), media::kMediaErrorDomain);
}

// The asset turns out not to be playable, so the video fails without a willBeginVideo, and the
// player is left at rate 0.
TEST_F(EngineTest, ALoadFailureOfAMovePausesAndReports)
{
    media::SimulatedManifest unplayable;
    unplayable.playable = false;
    auto broken = entry(41, "static", unplayable);
    play({broken});
    advance(1);
    EXPECT_EQ(recorder.calls, (Calls{"failedVideo:41"}));
    EXPECT_EQ(recorder.errors.back().code(), 1);
    EXPECT_EQ(engine->player()->rate(), 0.0f);
}

// Moving to the current entry does nothing, so a retry has to go through reloadPlaybackEntry(),
// which loads the address again.
TEST_F(EngineTest, ARetryOfThePlayingEntryReloadsIt)
{
    media::SimulatedManifest failing = lasting(10);
    failing.failsAt = 1;
    auto flaky = entry(51, "storm", failing);
    play({flaky});
    advance(2);
    ASSERT_EQ(recorder.calls, (Calls{"willBeginVideo:51", "failedVideo:51"}));
    // The working asset has to be in place before the reload. At 3 seconds it also ends within the
    // wait, which gives the final didFinishVideo.
    addToBackend(flaky, lasting(3));
    engine->reloadPlaybackEntry(flaky);
    advance(5);
    EXPECT_EQ(recorder.calls,
              (Calls{"willBeginVideo:51", "failedVideo:51", "willBeginVideo:51", "didFinishVideo:51"}));
}

TEST_F(EngineTest, AQuickMoveIsNeverFailedByTheLoadItLeftBehind)
{
    auto abandoned = entry(61, "fog", lasting(10));
    auto chosen = entry(62, "clear-sky", lasting(10));
    // The load of this address is parked in heldLoads, so the test decides when it is answered.
    backend->heldURLs.insert(abandoned->contentURL->absoluteString());
    setList({abandoned, chosen});
    engine->reloadData();
    engine->moveToPlaybackEntry(abandoned);
    advance(0.5);
    auto& held = backend->heldLoads[abandoned->contentURL->absoluteString()];
    // An empty function here would mean that the load was not started, and calling it would throw.
    ASSERT_TRUE(held);
    // The old asset answers with a failure; its checks run only after the move.
    media::AssetLoadResult failed;
    failed.error = media::mediaError(media::kMediaErrorContentIsUnavailable, "Cannot Open");
    // There is no advance between this answer and the move, so the engine handles the failure when
    // another entry is already the target. An advance here would report the failure in the usual
    // way.
    held(failed);
    engine->moveToPlaybackEntry(chosen);
    advance(1);
    EXPECT_EQ(recorder.count("failedVideo:61"), 0) << ::testing::PrintToString(recorder.calls);
    EXPECT_EQ(engine->currentPlaybackEntry(), chosen);
    EXPECT_EQ(engine->player()->rate(), 1.0f);
}

// The load needs two seconds and is still under way when a list without its entry replaces the old
// one. Its late result must neither start the video nor report a failure, and the new list stays
// idle because nothing moves to it.
TEST_F(EngineTest, ANativeLoadAfterTheListWasReplacedCallsNeitherBlock)
{
    media::SimulatedManifest slow = lasting(10);
    slow.loadsAfter = 2;
    auto old = entry(71, "lagoon", slow);
    play({old});
    advance(0.5);
    setList({entry(72, "reef", lasting(10))});
    engine->reloadData();
    advance(5);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(engine->player()->items().empty());
}

TEST_F(EngineTest, ANativeInterstitialHoldsThePlayerOnlyWhenTheHostDrawsIt)
{
    auto first = entry(11, "harbour", lasting(30));
    play({first});
    advance(0.5);
    EXPECT_EQ(engine->player()->rate(), 1.0f);
    EXPECT_EQ(engine->player()->currentTime().seconds(), 0.5);
    // Unloaded so that the same entry can be played again from the start instead of counting as
    // current.
    engine->unloadEnqueuedData();

    recorder.answerNativeInterstitials();
    recorder.calls.clear();
    play({first});
    advance(2);
    // willBeginVideo comes while the rate is still 0: it tells that the video's item has its turn,
    // not that the picture is moving.
    EXPECT_EQ(recorder.calls, (Calls{"presentNative:11", "willBeginVideo:11"}));
    EXPECT_TRUE(engine->isShowingNativeInterstitial());
    EXPECT_EQ(engine->player()->rate(), 0.0f);
    // The completion starts the player before it returns, so the checks follow without an advance.
    recorder.nativeCompletions.front()();
    EXPECT_FALSE(engine->isShowingNativeInterstitial());
    EXPECT_EQ(engine->player()->rate(), 1.0f);
}

// While the player view waits to be taken back, reloading the same list leaves playback alone. A
// changed list still empties the player.
TEST_F(EngineTest, ReloadKeepsAnUnchangedListWhileARestorationIsPending)
{
    playerView = std::make_shared<OVLVideoPlayerView>();
    playerView->setPlayer(engine->player());
    datasource->currentVideoPlayerView = [this] { return playerView; };
    auto first = entry(11, "harbour", lasting(30));
    auto second = entry(12, "glacier", lasting(30));
    play({first, second});
    advance(0.5);
    auto controller = engine->pictureInPictureController();
    ASSERT_TRUE(controller);
    controller->startPictureInPicture();
    advance(0.5);
    // No delegate can take the view back, so the restoration stays pending.
    engine->setDelegate(nullptr);
    controller->stopPictureInPicture();
    advance(0.1);
    ASSERT_TRUE(engine->needsPictureInPictureRestoration());
    engine->reloadData();
    EXPECT_EQ(engine->currentPlaybackEntry(), first);
    EXPECT_FALSE(engine->player()->items().empty());
    // The entry being shown is no longer in the list, so the pending restoration does not protect
    // it.
    setList({second});
    engine->reloadData();
    EXPECT_TRUE(engine->player()->items().empty());
}

}  // namespace
}  // namespace ovl::test
