/*
 * Plays scripted assets through the queue player on virtual time and checks what an application
 * would see: positions, rates, statuses, observed changes and notices. A test sets up a manifest,
 * wraps it in an item or asset, starts playback or loading, and advances the clock past the
 * scripted moments; expected times are sums of durations, load delays and stalls. Since the clock
 * moves only on request, those sums can be checked almost exactly. The last test needs no clock
 * and covers reading a manifest from JSON.
 */
#include <gtest/gtest.h>

#include "platform/media/media_error.h"
#include "tests/platform/media/simulated_fixture.h"

namespace media {
namespace {

using foundation::ObservingOptions;

TEST_F(SimulatedMedia, AQueueOfThreeAssetsPlaysThroughByItself)
{
    auto first = item("first", lasting(3));
    auto second = item("second", lasting(2));
    auto slow = lasting(4);
    slow.loadsAfter = 0.5;
    auto third = item("third", slow);
    auto player = QueuePlayer::withItems({first, second, third});
    std::vector<const foundation::Object*> currentItems;
    // Watching starts after the queue is built and without the Initial option, so the first item
    // does not appear in the list.
    auto watch = player->observe("currentItem", ObservingOptions::New, [&](const foundation::Change& c) {
        currentItems.push_back(c.newValue.isNull() ? nullptr : c.newValue.asObject().get());
    });
    player->play();
    time_.advance(20);

    const auto ends = noticesNamed(kPlayerItemDidPlayToEndTimeNotification);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0].item, first.get());
    EXPECT_EQ(ends[1].item, second.get());
    EXPECT_EQ(ends[2].item, third.get());
    // The ends fall at 3, 3 + 2 = 5 and 5 + 4 = 9 s. The third item's half second of loading adds
    // no gap, so it has to happen while earlier items play.
    EXPECT_NEAR(ends[0].at, 3.0, 1e-6);
    EXPECT_NEAR(ends[1].at, 5.0, 1e-6);
    EXPECT_NEAR(ends[2].at, 9.0, 1e-6);
    // The closing null is the change to no current item when the queue runs out.
    EXPECT_EQ(currentItems, (std::vector<const foundation::Object*>{second.get(), third.get(), nullptr}));
    EXPECT_TRUE(player->items().empty());
    // Running out of items does not reset the rate, so an item added later would play without
    // another call to play.
    EXPECT_EQ(player->rate(), 1.0f);
}

TEST_F(SimulatedMedia, AnItemThatLoadsLateStartsWhenReady)
{
    auto m = lasting(2);
    m.loadsAfter = 1.5;
    auto late = item("late", m);
    auto player = QueuePlayer::withItems({late});
    player->play();
    // Play has been asked for, but the item needs 1.5 s to load, so the position must not move
    // yet.
    time_.advance(1.0);
    EXPECT_EQ(late->status(), PlayerItemStatus::Unknown);
    EXPECT_DOUBLE_EQ(player->currentTime().seconds(), 0.0);
    time_.advance(1.0);
    EXPECT_EQ(late->status(), PlayerItemStatus::ReadyToPlay);
    EXPECT_NEAR(late->duration().seconds(), 2.0, 1e-9);
    time_.advance(5);
    ASSERT_EQ(noticesNamed(kPlayerItemDidPlayToEndTimeNotification).size(), 1u);
    // Playback begins when loading is done, not when play was called: 1.5 + 2 = 3.5 s.
    EXPECT_NEAR(noticesNamed(kPlayerItemDidPlayToEndTimeNotification)[0].at, 3.5, 1e-6);
}

TEST_F(SimulatedMedia, PeriodicAndBoundaryObserversFireAtTheirTimes)
{
    auto clip = item("clip", lasting(5));
    auto player = QueuePlayer::withItems({clip});
    std::vector<double> ticks;
    auto periodic = player->addPeriodicTimeObserverForInterval(MediaTime::make(1, 10),
                                                               [&](MediaTime t) { ticks.push_back(t.seconds()); });
    std::vector<double> boundaryAt;
    // The boundary lies at 5 * 0.98 = 4.9 s of the item's time, while the callback records the
    // fixture's clock.
    auto boundary = player->addBoundaryTimeObserverForTimes({MediaTime::fromSeconds(5 * 0.98)},
                                                            [&] { boundaryAt.push_back(elapsed()); });
    time_.advance(0.5);  // paused: the time stands still
    player->play();
    time_.advance(10);
    ASSERT_GE(ticks.size(), 50u);
    // Equal neighbours are allowed, since a time may be reported more than once; only going
    // backwards is wrong.
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i], ticks[i - 1]);
    // Every tenth of a second of playback is reported.
    for (int tenth = 1; tenth <= 49; ++tenth)
        EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [&](double t) { return std::fabs(t - tenth / 10.0) < 1e-3; }))
            << tenth / 10.0;
    ASSERT_EQ(boundaryAt.size(), 1u);
    // The clock ran 0.5 s before play, so item time 4.9 is reached at 5.4 s.
    EXPECT_NEAR(boundaryAt[0], 0.5 + 4.9, 1e-6);

    // A removed observer is not called again.
    const std::size_t before = ticks.size();
    // The player keeps running into the new item afterwards, so an observer that was still
    // registered would add ticks.
    player->removeTimeObserver(periodic);
    auto again = item("again", lasting(1));
    player->insertItem(again, nullptr);
    time_.advance(2);
    EXPECT_EQ(ticks.size(), before);
}

TEST_F(SimulatedMedia, AScriptedStallPostsTheStalledNoticeAndPlaybackResumesByItself)
{
    auto m = lasting(6);
    // Playback stops at 2 s for 3 s, then has 4 s left to play, which puts the end at 2 + 3 + 4 =
    // 9 s.
    m.stallsAt = 2;
    m.stallSeconds = 3;
    auto clip = item("stall", m);
    auto player = QueuePlayer::withItems({clip});
    std::vector<bool> empty;
    auto watch = clip->observe("playbackBufferEmpty", ObservingOptions::New,
                               [&](const foundation::Change& c) { empty.push_back(c.newValue.asBool()); });
    std::vector<double> rates;
    auto watchRate = player->observe("rate", ObservingOptions::New,
                                     [&](const foundation::Change& c) { rates.push_back(c.newValue.getDouble().value_or(-1)); });
    player->play();
    // At 3 s the clock is inside the stall, which lasts from 2 to 5 s, so the stalled state can be
    // inspected.
    time_.advance(3);
    const auto stalls = noticesNamed(kPlayerItemPlaybackStalledNotification);
    ASSERT_EQ(stalls.size(), 1u);
    EXPECT_NEAR(stalls[0].at, 2.0, 1e-6);
    EXPECT_TRUE(clip->isPlaybackBufferEmpty());
    EXPECT_FALSE(clip->isPlaybackLikelyToKeepUp());
    EXPECT_NEAR(player->currentTime().seconds(), 2.0, 1e-3);
    EXPECT_EQ(player->rate(), 0.0f) << "the rate is 0 while the item is stalled";
    time_.advance(10);
    EXPECT_EQ(noticesNamed(kPlayerItemPlaybackStalledNotification).size(), 1u);
    const auto ends = noticesNamed(kPlayerItemDidPlayToEndTimeNotification);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0].at, 2.0 + 3.0 + 4.0, 1e-6);
    // The first false comes from the buffer filling as the item loads; the other two are the stall
    // and its end.
    EXPECT_EQ(empty, (std::vector<bool>{false, true, false}));
    // Play is called once, so the last 1 is the player restoring the rate by itself when data
    // returns.
    EXPECT_EQ(rates, (std::vector<double>{1, 0, 1}));
}

TEST_F(SimulatedMedia, APauseDuringAStallHoldsWhenTheDataComes)
{
    auto m = lasting(6);
    m.stallsAt = 2;
    m.stallSeconds = 3;
    auto clip = item("stall", m);
    auto player = QueuePlayer::withItems({clip});
    player->play();
    time_.advance(3);
    ASSERT_EQ(player->rate(), 0.0f);
    // Pause and stall both show a rate of 0, so only what happens after the data arrives at 5 s
    // tells them apart. The clock runs on to 8 s, and the pause has to win over the automatic
    // resume.
    player->pause();
    time_.advance(5);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_NEAR(player->currentTime().seconds(), 2.0, 1e-3) << "paused where it stalled";
    player->play();
    // The stall is already over, so play takes effect at once and continues from 2 s.
    EXPECT_EQ(player->rate(), 1.0f);
    time_.advance(1);
    EXPECT_NEAR(player->currentTime().seconds(), 3.0, 1e-3);
}

TEST_F(SimulatedMedia, AScriptedFailurePostsTheFailedNoticeWithItsError)
{
    auto m = lasting(6);
    // The failure comes in the middle of playback, so it is announced by a notice as well as by
    // the item's status.
    m.failsAt = 1.5;
    auto clip = item("fail", m);
    auto next = item("next", lasting(2));
    auto player = QueuePlayer::withItems({clip, next});
    player->play();
    time_.advance(4);
    const auto failures = noticesNamed(kPlayerItemFailedToPlayToEndTimeNotification);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].item, clip.get());
    EXPECT_NEAR(failures[0].at, 1.5, 1e-6);
    // The notice carries the error as a value with a domain and a code, so observers can read it
    // without holding the item.
    const auto& error = failures[0].userInfo.at(kPlayerItemFailedToPlayToEndTimeErrorKey);
    EXPECT_EQ(error["domain"].asString(), kMediaErrorDomain);
    EXPECT_EQ(error["code"].asInteger(), kMediaErrorNoLongerPlayable);
    EXPECT_EQ(clip->status(), PlayerItemStatus::Failed);
    ASSERT_TRUE(clip->error());
    // The clock is at 4 s, but the position stays where playback broke off.
    EXPECT_NEAR(clip->position(), 1.5, 1e-6);
    // The failed item stays current until the application moves on.
    EXPECT_EQ(player->currentItem(), clip);
    EXPECT_TRUE(noticesNamed(kPlayerItemDidPlayToEndTimeNotification).empty());
}

TEST_F(SimulatedMedia, SeeksLandAndCompleteOnceAndALaterSeekReplacesAnEarlierOne)
{
    auto clip = item("seek", lasting(10));
    auto player = QueuePlayer::withItems({clip});
    // Lets the item become ready before seeking.
    time_.advance(0.1);
    std::vector<bool> first, second;
    // The targets are 90 / 30 = 3 s, with 1 s of tolerance either way, and 120 / 30 = 4 s exactly.
    // The second seek is issued before the clock moves, so the first is still pending and must
    // complete with false.
    player->seekToTime(MediaTime::make(90, 30), MediaTime::make(30, 30), MediaTime::make(30, 30),
                       [&](bool finished) { first.push_back(finished); });
    player->seekToTime(MediaTime::make(120, 30), MediaTime::zero(), MediaTime::zero(),
                       [&](bool finished) { second.push_back(finished); });
    time_.advance(0.1);
    // Comparing whole lists also proves that each completion ran exactly once.
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_NEAR(player->currentTime().seconds(), 4.0, 1e-3);
    player->play();
    time_.advance(1);
    EXPECT_NEAR(player->currentTime().seconds(), 5.0, 1e-3);
}

TEST_F(SimulatedMedia, ASeekPastTheEndLandsAtTheEndAndEndsTheItemOnce)
{
    auto clip = item("past", lasting(3));
    auto player = QueuePlayer::withItems({clip});
    // With Pause the ended item stays current, so its final position can still be read below.
    player->setActionAtItemEnd(ActionAtItemEnd::Pause);
    player->play();
    time_.advance(0.5);
    int completions = 0;
    player->seekToTime(MediaTime::fromSeconds(30), MediaTime::zero(), MediaTime::zero(), [&](bool finished) {
        EXPECT_TRUE(finished);
        ++completions;
    });
    // Only 2.5 s pass in all, less than the item's 3 s, so the end notice can only come from the
    // seek. The target of 30 s is cut to the duration.
    time_.advance(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(noticesNamed(kPlayerItemDidPlayToEndTimeNotification).size(), 1u);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_NEAR(player->currentTime().seconds(), 3.0, 1e-6);
}

TEST_F(SimulatedMedia, QueueEditsFollowThePlatformRules)
{
    auto a = item("a", lasting(2));
    auto b = item("b", lasting(2));
    auto c = item("c", lasting(2));
    auto player = QueuePlayer::withItems({a, c});
    EXPECT_FALSE(player->canInsertItem(a, nullptr)) << "an item is in one queue once";
    EXPECT_FALSE(player->canInsertItem(b, item("stranger", lasting(1)))) << "after an item of another queue";
    // These queries change nothing, so b is still free to be inserted on the next line.
    EXPECT_TRUE(player->canInsertItem(b, a));
    player->insertItem(b, a);
    EXPECT_EQ(player->items(), (std::vector<std::shared_ptr<PlayerItem>>{a, b, c}));
    // Advancing takes a out of the queue, which is why only b is left once c is removed.
    player->advanceToNextItem();
    EXPECT_EQ(player->currentItem(), b);
    player->removeItem(c);
    EXPECT_EQ(player->items(), (std::vector<std::shared_ptr<PlayerItem>>{b}));
    auto other = QueuePlayer::make();
    EXPECT_FALSE(other->canInsertItem(b, nullptr)) << "b belongs to the first player";
    player->removeAllItems();
    EXPECT_TRUE(player->items().empty());
    EXPECT_EQ(player->currentItem(), nullptr);
    // Membership ends with removal: the same query was refused while b was still in the first
    // player's queue.
    EXPECT_TRUE(other->canInsertItem(b, nullptr)) << "a removed item can join another player";
}

TEST_F(SimulatedMedia, AssetKeysLoadWithPlayableAndProtectedStatus)
{
    struct Case {
        const char* name;
        SimulatedManifest manifest;
        bool playable, isProtected;
        KeyValueStatus status;
    };
    // Being unplayable is a loaded answer, not a loading failure, so this case ends as Loaded with
    // playable false. Only the asset whose load fails ends as Failed.
    auto unplayable = lasting(3);
    unplayable.playable = false;
    auto secret = lasting(3);
    secret.hasProtectedContent = true;
    auto broken = lasting(3);
    broken.loadFails = true;
    const std::vector<Case> cases{{"plain", lasting(3), true, false, KeyValueStatus::Loaded},
                                  {"unplayable", unplayable, false, false, KeyValueStatus::Loaded},
                                  {"secret", secret, true, true, KeyValueStatus::Loaded},
                                  {"broken", broken, false, false, KeyValueStatus::Failed}};
    for (const auto& c : cases) {
        backend_->addAsset(std::string("sim://") + c.name, c.manifest);
        auto asset = Asset::withURL(std::string("sim://") + c.name);
        int completions = 0;
        // Two keys are requested together, yet the completion runs once for the whole request.
        asset->loadValuesAsynchronously({kAssetKeyPlayable, kAssetKeyHasProtectedContent}, [&] { ++completions; });
        // The status turns to Loading within the call, while the result waits for the clock.
        EXPECT_EQ(asset->statusOfValue(kAssetKeyPlayable), KeyValueStatus::Loading) << c.name;
        time_.advance(0.1);
        EXPECT_EQ(completions, 1) << c.name;
        foundation::Error error;
        EXPECT_EQ(asset->statusOfValue(kAssetKeyPlayable, &error), c.status) << c.name;
        if (c.status == KeyValueStatus::Failed) {
            EXPECT_EQ(error.code(), kMediaErrorContentIsUnavailable);
        }
        EXPECT_EQ(asset->isPlayable(), c.playable) << c.name;
        EXPECT_EQ(asset->hasProtectedContent(), c.isProtected) << c.name;
    }
    // An address that was never registered still completes; the failure shows in the key's status,
    // so a caller does not wait forever.
    auto unknown = Asset::withURL("sim://nowhere");
    bool done = false;
    unknown->loadValuesAsynchronously({kAssetKeyPlayable}, [&] { done = true; });
    time_.advance(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(unknown->statusOfValue(kAssetKeyPlayable), KeyValueStatus::Failed);
}

TEST_F(SimulatedMedia, ACancelledLoadCompletesAsCancelledAndIgnoresItsResult)
{
    auto m = lasting(3);
    m.loadsAfter = 1;
    backend_->addAsset("sim://slow", m);
    auto asset = Asset::withURL("sim://slow");
    int completions = 0;
    asset->loadValuesAsynchronously({kAssetKeyPlayable}, [&] { ++completions; });
    // Cancelling completes the request inside this call, before the clock has moved.
    asset->cancelLoading();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(asset->statusOfValue(kAssetKeyPlayable), KeyValueStatus::Cancelled);
    // The scripted load would have finished after 1 s. Passing that moment must neither run the
    // completion again nor turn the status into Loaded.
    time_.advance(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(asset->statusOfValue(kAssetKeyPlayable), KeyValueStatus::Cancelled);
}

TEST_F(SimulatedMedia, UnplayableAndProtectedItemsFailWithoutPlaying)
{
    auto unplayable = lasting(3);
    unplayable.playable = false;
    auto secret = lasting(3);
    secret.hasProtectedContent = true;
    for (auto manifest : {unplayable, secret}) {
        auto clip = item(manifest.playable ? "secret-item" : "unplayable-item", manifest);
        auto player = QueuePlayer::withItems({clip});
        player->play();
        time_.advance(1);
        EXPECT_EQ(clip->status(), PlayerItemStatus::Failed);
        ASSERT_TRUE(clip->error());
        EXPECT_EQ(clip->error()->domain(), kMediaErrorDomain);
    }
    // The log covers both rounds of the loop, so neither item posted the failure notice. An
    // observer of that notice alone would miss such items.
    EXPECT_TRUE(noticesNamed(kPlayerItemFailedToPlayToEndTimeNotification).empty())
        << "an item that never played fails by its status only";
}

TEST_F(SimulatedMedia, ALiveStreamHasAnIndefiniteDurationAndNeverEnds)
{
    // The zero duration has no effect on a live stream, which would otherwise end at once.
    auto m = lasting(0);
    m.live = true;
    auto live = item("live", m);
    auto player = QueuePlayer::withItems({live});
    player->play();
    time_.advance(100);
    EXPECT_TRUE(live->duration().indefinite);
    EXPECT_FALSE(live->duration().isNumeric());
    EXPECT_NEAR(player->currentTime().seconds(), 100, 1e-3);
    // None of the notices the fixture listens for was posted: no end, no failure and no stall.
    EXPECT_TRUE(notices_.empty());
}

TEST_F(SimulatedMedia, ExternalPlaybackFollowsTheOutputRoute)
{
    auto player = QueuePlayer::make();
    std::vector<bool> seen;
    auto watch = player->observe("externalPlaybackActive", ObservingOptions::Initial | ObservingOptions::New,
                                 [&](const foundation::Change& c) { seen.push_back(c.newValue.asBool()); });
    ExternalOutput::shared().setRouteName("Living Room");
    player->setAllowsExternalPlayback(false);
    ExternalOutput::shared().setRouteName(std::nullopt);
    // The first false is the Initial report, true follows the route, and false follows the ban on
    // external playback. Clearing the route afterwards adds nothing, because the value is already
    // false and only changes are reported.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(SimulatedManifestText, ReadsEveryMemberAndRefusesWrongTypes)
{
    std::string error;
    // The member noVideo is the reverse of the field it fills: true in the text gives hasVideo
    // false. The size is an array of width, then height.
    const auto m = SimulatedManifest::fromJson(
        R"({"duration": 12, "protected": true, "noVideo": true, "failsAt": 5, "stallsAt": 3, "stallSeconds": 1.5,
            "loadsAfter": 0.25, "size": [640, 360], "captions": [{"language": "en", "name": "English"}]})",
        error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->duration, 12);
    EXPECT_TRUE(m->hasProtectedContent);
    EXPECT_FALSE(m->hasVideo);
    EXPECT_EQ(m->failsAt, 5);
    EXPECT_EQ(m->stallsAt, 3);
    EXPECT_EQ(m->stallSeconds, 1.5);
    EXPECT_EQ(m->loadsAfter, 0.25);
    EXPECT_EQ(m->size, (PixelSize{640, 360}));
    ASSERT_EQ(m->captions.size(), 1u);
    EXPECT_EQ(m->captions[0].language, "en");
    // In turn: an array at the top level, text for a number, a number for a boolean, a negative
    // delay and text that is not JSON.
    for (const char* bad : {"[]", "{\"duration\": \"long\"}", "{\"live\": 1}", "{\"loadsAfter\": -1}", "not json"}) {
        // Cleared each time, so a message left by the previous case cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(SimulatedManifest::fromJson(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace media
