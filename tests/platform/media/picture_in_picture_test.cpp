/*
 * Exercises the picture-in-picture controller over a player layer, and the audio session's output
 * route, on the fixture's virtual clock with simulated media. The controller depends on the layer:
 * the layer is given a player, the player's item becomes ready as the clock advances, and only
 * then can picture in picture start. Outcomes are read from recorded delegate calls and observed
 * changes, mostly after a short advance of the clock that lets pending work run.
 */
#include <gtest/gtest.h>

#include "platform/media/audio_session.h"
#include "platform/media/media_error.h"
#include "platform/media/picture_in_picture.h"
#include "tests/platform/media/simulated_fixture.h"

namespace media {
namespace {

using PictureInPicture = SimulatedMedia;

TEST_F(PictureInPicture, StartsOnceThePlayerIsReadyAndStopsAfterTheViewIsRestored)
{
    auto layer = PlayerLayer::make();
    auto controller = std::make_shared<PictureInPictureController>(layer);
    std::vector<std::string> calls;
    // The delegate's completion is kept here instead of being called, so the test decides when the
    // view counts as restored and can look at the state in between.
    std::function<void(bool)> pendingRestore;
    auto delegate = std::make_shared<PictureInPictureDelegate>();
    delegate->willStart = [&] { calls.push_back("willStart"); };
    delegate->didStart = [&] { calls.push_back("didStart"); };
    delegate->failedToStart = [&](const foundation::Error& e) { calls.push_back("failed " + e.domain()); };
    delegate->willStop = [&] { calls.push_back("willStop"); };
    delegate->didStop = [&] { calls.push_back("didStop"); };
    delegate->restoreUserInterfaceForStop = [&](std::function<void(bool)> done) {
        calls.push_back("restore");
        pendingRestore = std::move(done);
    };
    controller->setDelegate(delegate);

    controller->startPictureInPicture();
    time_.advance(0.1);
    // The list must hold exactly one entry, so a start without a player reports the failure and no
    // willStart before it.
    EXPECT_EQ(calls, std::vector<std::string>{std::string("failed ") + kMediaErrorDomain}) << "no player yet";
    EXPECT_FALSE(controller->isPictureInPictureActive());

    calls.clear();
    layer->setPlayer(QueuePlayer::withItems({item("pip", lasting(30))}));
    time_.advance(0.1);
    ASSERT_TRUE(controller->isPictureInPicturePossible());
    controller->startPictureInPicture();
    time_.advance(0.1);
    EXPECT_TRUE(controller->isPictureInPictureActive());
    controller->stopPictureInPicture();
    time_.advance(0.1);
    EXPECT_TRUE(controller->isPictureInPictureActive()) << "active until the view is back";
    ASSERT_TRUE(pendingRestore);
    // Answering the restore request is what finishes the stop: the controller turns inactive and
    // didStop is recorded without a further advance of the clock.
    pendingRestore(true);
    EXPECT_FALSE(controller->isPictureInPictureActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"willStart", "didStart", "willStop", "restore", "didStop"}));
}

// Observers hear "pictureInPicturePossible" change as the layer gets a player,
// its item becomes ready, the item is gone, and the player is taken away.
TEST_F(PictureInPicture, PossibleIsObservableAndFollowsThePlayerAndItsItem)
{
    auto layer = PlayerLayer::make();
    auto controller = std::make_shared<PictureInPictureController>(layer);
    std::vector<bool> heard;
    // With the New option alone the value at registration is not reported, so the list begins with
    // the first real change.
    auto observation = controller->observe("pictureInPicturePossible", foundation::ObservingOptions::New,
                                           [&](const foundation::Change& change) { heard.push_back(change.newValue.asBool()); });
    auto player = QueuePlayer::withItems({item("pip", lasting(2))});
    layer->setPlayer(player);
    EXPECT_FALSE(controller->isPictureInPicturePossible()) << "possible before the item is ready";
    time_.advance(0.1);
    EXPECT_TRUE(controller->isPictureInPicturePossible());
    EXPECT_EQ(heard, std::vector<bool>{true});
    player->play();
    // The 2 s item ends within these 3 s and leaves the queue without a current item. That alone
    // makes picture in picture impossible, though the layer still has its player.
    time_.advance(3);
    EXPECT_FALSE(player->currentItem());
    EXPECT_EQ(heard, (std::vector<bool>{true, false})) << "still possible once the item has played out";

    player->insertItem(item("pip-next", lasting(2)), nullptr);
    time_.advance(0.1);
    ASSERT_TRUE(controller->isPictureInPicturePossible());
    layer->setPlayer(nullptr);
    EXPECT_FALSE(controller->isPictureInPicturePossible());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));

    // A screen that gives the layer its player when the player's item changes.
    auto next = QueuePlayer::withItems({});
    // Here the layer receives the player while that player is still reporting its own change, so
    // whatever starts watching the player joins in the middle of a notification. The new item must
    // be followed all the same.
    auto handing = next->observe("currentItem", foundation::ObservingOptions::New,
                                 [&](const foundation::Change&) { layer->setPlayer(next); });
    next->insertItem(item("pip-handed", lasting(2)), nullptr);
    time_.advance(0.1);
    EXPECT_TRUE(controller->isPictureInPicturePossible()) << "the item given from inside a change is not followed";
}

TEST_F(PictureInPicture, TheAudioRouteNamesTheExternalOutput)
{
    auto& session = AudioSession::sharedInstance();
    // The session is one shared object, so it is reset before and after the test to keep a
    // category from leaking between tests. The external route is cleared by the fixture's SetUp,
    // hence the built-in speaker first.
    session.reset();
    foundation::Error error;
    EXPECT_FALSE(session.setCategory("loud", &error));
    EXPECT_EQ(error.domain(), kMediaErrorDomain);
    EXPECT_TRUE(session.setCategory(kAudioSessionCategoryPlayback));
    EXPECT_EQ(session.category(), kAudioSessionCategoryPlayback);
    EXPECT_EQ(session.currentRouteOutputs().at(0).portType, kAudioSessionPortBuiltInSpeaker);
    ExternalOutput::shared().setRouteName("Den Television");
    const auto outputs = session.currentRouteOutputs();
    // The external output replaces the speaker in the route rather than being listed beside it.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].portType, kAudioSessionPortAirPlay);
    EXPECT_EQ(outputs[0].portName, "Den Television");
    session.reset();
}

}  // namespace
}  // namespace media
