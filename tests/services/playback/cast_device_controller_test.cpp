// The cast device controller against the receiver simulator (real clock,
// loopback): discovery, connection, positions, seeks and disconnects.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "services/playback/cast_device_controller.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/cast_error.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/playback/cast_test_home.h"
#include "tools/cast-receiver/cast_receiver_process.h"
#include "tools/channel-service/channel_service_process.h"

namespace ovl {
namespace {

using foundation::RunLoop;
using foundation::Value;

constexpr const char* kApp = OVLCastDeviceController::kDefaultApplicationID;

// Every receiver gets the controller's default application and a second id. The flags in `extra`
// come last.
std::vector<std::string> receiverFlags(const std::string& id, const std::string& name,
                                       std::vector<std::string> extra = {})
{
    std::vector<std::string> flags{"--id", id, "--name", name, "--applications", std::string(kApp) + ",0C0FFEE0"};
    flags.insert(flags.end(), extra.begin(), extra.end());
    return flags;
}

using bounded::runMainLoopUntil;

// The predicate never holds, so the main loop runs for the full time. This suits checks that
// something does not happen, where there is no condition to wait for.
void runFor(double seconds)
{
    RunLoop::main().runUntil([] { return false; }, seconds);
}

// Records what the controller reports through its delegate, its observed status and its
// notification, so tests can check the history as well as the present state. The statuses met here
// are 0 with no receiver listed, 1 with one listed but not connected, 2 while connecting and 3
// when connected.
class CastDeviceControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = std::make_shared<OVLCastDeviceController>();
        delegate = std::make_shared<OVLCastDeviceControllerDelegate>();
        delegate->didUpdatePlayerState = [this](OVLCastDeviceController&, int state, double position, double duration,
                                                double percentage) {
            ticks.push_back({foundation::sharedClock().now(), state, position, duration, percentage});
        };
        delegate->didConnectToDevice = [this](OVLCastDeviceController&, const sdk::CastDeviceRef& d) {
            connectedDevices.push_back(d->deviceID);
        };
        delegate->didDisconnect = [this](OVLCastDeviceController&) { ++disconnects; };
        delegate->didFinishPlayback = [this](OVLCastDeviceController&) { ++finishes; };
        controller->setDelegate(delegate);
        // With just the `New` option the record starts at the first change after this point, which
        // is why a test can expect exactly {1} once a receiver has been found.
        statusObservation = controller->observe("status", foundation::ObservingOptions::New,
                                                [this](const foundation::Change& c) {
                                                    statuses.push_back(static_cast<unsigned>(*c.newValue.getInteger()));
                                                });
        connectedToken = foundation::NotificationCenter::defaultCenter().addObserver(
            kCastApplicationConnected, controller.get(), [this](const foundation::Notification&) { ++applicationConnected; });
    }
    void TearDown() override
    {
        // Both registrations capture the fixture and watch the controller, so they are released
        // while both still exist.
        statusObservation.reset();
        connectedToken.reset();
        controller.reset();
    }

    void startScanning()
    {
        // Setting the application id is what starts the search for receivers. A failed assertion
        // here returns from this helper alone, not from the test that called it.
        controller->setApplicationID(kApp);
        ASSERT_TRUE(runMainLoopUntil([&] { return controller->status() == 1; })) << "no receiver found";
    }

    void connectToFirst()
    {
        ASSERT_FALSE(controller->devices().empty());
        // Takes whichever device is listed first, so a test should have a single receiver running
        // to know which one it gets.
        controller->connectToDevice(controller->devices().front());
        ASSERT_TRUE(runMainLoopUntil([&] { return controller->status() == 3; })) << "not connected";
    }

    std::optional<std::string> rememberedDevice() const
    {
        return foundation::UserDefaults::standard().stringForKey(kLastCastDeviceIDKey);
    }

    struct Tick {
        // The clock reading when the update arrived, so that a change of position can be compared
        // with the time that really passed.
        double time;
        int state;
        double position, duration, percentage;
    };

    // Declared first, so it is set up before `SetUp` creates the controller and is destroyed after
    // the other members.
    test::CastTestHome home;
    std::shared_ptr<OVLCastDeviceController> controller;
    std::shared_ptr<OVLCastDeviceControllerDelegate> delegate;
    foundation::Observation statusObservation;
    foundation::NotificationToken connectedToken;
    std::vector<unsigned> statuses;
    std::vector<Tick> ticks;
    std::vector<std::string> connectedDevices;
    int applicationConnected = 0;
    int disconnects = 0;
    int finishes = 0;
};

TEST_F(CastDeviceControllerTest, AppearingReceiverGivesOneConnectingTwoThenThree)
{
    cast_receiver::CastReceiverProcess receiver(receiverFlags("kitchen-1", "Kitchen"));
    startScanning();
    EXPECT_EQ(statuses, (std::vector<unsigned>{1}));
    ASSERT_EQ(controller->devices().size(), 1u);
    EXPECT_EQ(controller->devices()[0]->friendlyName, "Kitchen");

    controller->connectToDevice(controller->devices().front());
    // The main loop has not run since the call, so `connectToDevice` itself must have changed the
    // status.
    EXPECT_EQ(controller->status(), 2u) << "connecting shows at once";
    ASSERT_TRUE(runMainLoopUntil([&] { return controller->status() == 3; }));
    // The order is checked loosely: 1 first, 3 last and a 2 somewhere between them, so repeated
    // values do not fail the test.
    EXPECT_EQ(statuses.front(), 1u);
    EXPECT_EQ(statuses.back(), 3u);
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), 2u), statuses.end());
    EXPECT_EQ(applicationConnected, 1);
    EXPECT_EQ(connectedDevices, (std::vector<std::string>{"kitchen-1"}));
    EXPECT_TRUE(controller->hasStreamTimer());
    EXPECT_EQ(rememberedDevice(), "kitchen-1");
    EXPECT_TRUE(foundation::UserDefaults::standard().stringForKey(kLastSessionIDKey).has_value());

    receiver.stop();
    // The disconnect and the loss of the listing may arrive at different moments, so both are
    // waited for. The status ends at 0 rather than 1 because no receiver is left.
    ASSERT_TRUE(runMainLoopUntil([&] { return disconnects == 1 && controller->status() == 0; }));
    EXPECT_FALSE(controller->hasStreamTimer());
    EXPECT_TRUE(controller->devices().empty());
}

TEST_F(CastDeviceControllerTest, ReceiverAnnouncingNoAddressIsListedButNotConnected)
{
    cast_receiver::CastReceiverProcess receiver(receiverFlags("attic-1", "Attic", {"--announce-address", "0.0.0.0"}));
    startScanning();
    controller->connectToDevice(controller->devices().front());
    // The attempt is turned down within the call: the status does not go to 2 and no device
    // manager is created.
    EXPECT_EQ(controller->status(), 1u);
    EXPECT_EQ(controller->deviceManager(), nullptr);
}

TEST_F(CastDeviceControllerTest, PositionsFollowTheReceiversPlaybackEverySecond)
{
    // Serves the clip that the receiver plays. Declared before the receiver, it also outlives it.
    channel_service::ChannelServiceProcess service;
    cast_receiver::CastReceiverProcess receiver(receiverFlags("den-1", "Den"));
    startScanning();
    connectToFirst();

    sdk::CastMediaInformation media;
    media.contentID = service.baseURL() + "/videos/clips/canyon-light/master.m3u8";
    media.streamType = sdk::CastStreamType::Buffered;
    media.contentType = "application/vnd.apple.mpegurl";
    media.streamDuration = 20;
    ticks.clear();
    // Asks for playback from 2 s. The initial-seek flag is raised within the call and lowered only
    // later, so the test waits for it separately from the playing state.
    ASSERT_TRUE(controller->loadMedia(media, 2.0, true));
    EXPECT_TRUE(controller->isPerformingInitialCastSeek());
    ASSERT_TRUE(runMainLoopUntil(
        [&] { return controller->playerState() == static_cast<int>(sdk::CastPlayerState::Playing); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return controller->isPerformingInitialCastSeek() == false; }));
    EXPECT_EQ(controller->lastContentID(), media.contentID);

    // Drops the updates that came in during loading. Six new ones give at least five intervals to
    // compare.
    ticks.clear();
    ASSERT_TRUE(runMainLoopUntil([&] { return ticks.size() >= 6; }));
    int followed = 0;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        // A one-second timer of the main loop; a loaded machine (sanitizer runs) may
        // hold a tick back. The receiver's own player may wait for data a moment there
        // too: its position then stands until its next status (and the reckoning before
        // it is taken back), but it never runs ahead of the clock.
        const double elapsed = ticks[i].time - ticks[i - 1].time;
        const double moved = ticks[i].position - ticks[i - 1].position;
        EXPECT_GE(elapsed, 0.75) << "tick " << i;
        EXPECT_LE(elapsed, 2.0) << "tick " << i;
        // With 1 s elapsed, a move of 1.4 s passes and counts as followed, 0.3 s passes without
        // counting, and 1.6 s fails for running ahead of the clock.
        EXPECT_LE(moved, elapsed + 0.5) << "tick " << i;
        if (std::abs(moved - elapsed) <= 0.5) ++followed;
        EXPECT_EQ(ticks[i].state, static_cast<int>(sdk::CastPlayerState::Playing));
        EXPECT_DOUBLE_EQ(ticks[i].duration, 20);
        // The percentage is a fraction of the duration: 5 s of 20 s gives 0.25.
        EXPECT_DOUBLE_EQ(ticks[i].percentage, ticks[i].position / 20);
    }
    // The limits in the loop would also accept a position that stands still, so at least two
    // intervals must really have kept pace with the clock.
    EXPECT_GE(followed, 2) << "the position does not move with the receiver's playback";
    EXPECT_GE(ticks.front().position, 2.0) << "the load started at 2 s";

    // Paused on the receiver, the reported position stands still.
    ASSERT_NE(controller->mediaControlChannel()->pause(), sdk::CastMediaControlChannel::kInvalidRequestID);
    ASSERT_TRUE(runMainLoopUntil(
        [&] { return controller->playerState() == static_cast<int>(sdk::CastPlayerState::Paused); }));
    // Cleared once the pause is known, so both updates compared below come from the paused player
    // and must match exactly.
    ticks.clear();
    ASSERT_TRUE(runMainLoopUntil([&] { return ticks.size() >= 2; }));
    EXPECT_DOUBLE_EQ(ticks.back().position, ticks.front().position);
    // The remembered position belongs to one content id; asking for a different one gives 0.
    EXPECT_DOUBLE_EQ(controller->streamPositionForPreviouslyCastMedia(media.contentID), controller->lastPosition());
    EXPECT_EQ(controller->streamPositionForPreviouslyCastMedia("http://127.0.0.1/other.m3u8"), 0);

    // Seek completion, and the cancel rules.
    std::vector<bool> firstSeek, secondSeek, zeroSeek;
    controller->seekToTimeInterval(0, [&](bool ok, const auto&) { zeroSeek.push_back(ok); });
    EXPECT_FALSE(controller->isSeeking()) << "a seek to 0 is not sent";
    controller->seekToTimeInterval(8, [&](bool ok, const auto&) { firstSeek.push_back(ok); });
    // Read before the second seek replaces it, to show that each seek has a request id of its own.
    const auto firstID = controller->seekRequestID();
    EXPECT_TRUE(controller->isSeeking());
    // Sent without a main loop pass since the first seek, which therefore cannot have completed
    // yet.
    controller->seekToTimeInterval(15, [&](bool ok, const auto&) { secondSeek.push_back(ok); });
    EXPECT_NE(controller->seekRequestID(), firstID);
    ticks.clear();
    ASSERT_TRUE(runMainLoopUntil([&] { return !secondSeek.empty(); }));
    EXPECT_EQ(secondSeek, (std::vector<bool>{true}));
    EXPECT_FALSE(controller->isSeeking());
    // Leaves time for a late answer to the first seek, and for another one-second position update
    // after the second.
    runFor(1.5);
    EXPECT_TRUE(firstSeek.empty()) << "a replaced seek's block is never called";
    EXPECT_TRUE(zeroSeek.empty());
    ASSERT_FALSE(ticks.empty());
    // The player is still paused, so the position stays near the target of the second seek.
    EXPECT_NEAR(ticks.back().position, 15, 0.5);

    // Played to its end, the receiver goes idle with "finished".
    controller->mediaControlChannel()->play();
    ASSERT_TRUE(runMainLoopUntil([&] { return finishes == 1; }));
    EXPECT_EQ(controller->playerState(), static_cast<int>(sdk::CastPlayerState::Idle));
}

TEST_F(CastDeviceControllerTest, CancelledSeekNeverCompletes)
{
    channel_service::ChannelServiceProcess service;
    // The half-second answer delay keeps the seek open long enough for the cancel to come before
    // the receiver's answer.
    cast_receiver::CastReceiverProcess receiver(receiverFlags("hall-1", "Hall", {"--answer-delay", "0.5"}));
    startScanning();
    connectToFirst();
    sdk::CastMediaInformation media;
    media.contentID = service.baseURL() + "/videos/clips/harbour-morning/master.m3u8";
    media.streamDuration = 12;
    // The last argument asks for no playback, which is why the wait below is for the paused state.
    ASSERT_TRUE(controller->loadMedia(media, 0, false));
    ASSERT_TRUE(runMainLoopUntil(
        [&] { return controller->playerState() == static_cast<int>(sdk::CastPlayerState::Paused); }));

    std::vector<bool> seek;
    controller->seekToTimeInterval(6, [&](bool ok, const auto&) { seek.push_back(ok); });
    ASSERT_TRUE(controller->isSeeking());
    controller->cancelExistingSeek();
    EXPECT_FALSE(controller->isSeeking());
    // Runs well past the 0.5 s delay, so that an answer to the cancelled seek has time to arrive
    // and must be ignored.
    runFor(2);
    EXPECT_TRUE(seek.empty());
}

TEST_F(CastDeviceControllerTest, DisconnectWithUnexpectedDisconnectForgetsTheReceiver)
{
    cast_receiver::CastReceiverProcess receiver(receiverFlags("porch-1", "Porch"));
    startScanning();
    connectToFirst();
    receiver.control(Value::dictionary({{"action", "drop"}, {"code", sdk::kCastErrorUnexpectedDisconnect}}));
    ASSERT_TRUE(runMainLoopUntil([&] { return disconnects == 1; }));
    // The receiver dropped the connection but is still running and listed, so the status falls
    // back to 1, not 0.
    EXPECT_EQ(controller->status(), 1u);
    EXPECT_FALSE(rememberedDevice().has_value());
    EXPECT_FALSE(controller->mediaInformation().has_value());

    // Emptied so that a brief attempt to connect shows up as a 2, even if the status were back at
    // 1 by the final check.
    statuses.clear();
    controller->reconnectToLastDeviceIfAvailable();
    runFor(1.5);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 2u), 0) << "not reconnected on its own";
    EXPECT_EQ(controller->status(), 1u);
}

TEST_F(CastDeviceControllerTest, OtherDisconnectsReconnectWithinTheRunAndRejoinTheSession)
{
    cast_receiver::CastReceiverProcess receiver(receiverFlags("study-1", "Study"));
    startScanning();
    connectToFirst();
    // Kept from before the drop: finding the same id after reconnecting shows that the old session
    // was joined and no new one begun.
    const auto session = foundation::UserDefaults::standard().stringForKey(kLastSessionIDKey);

    receiver.control(Value::dictionary({{"action", "drop"}, {"code", sdk::kCastErrorNetwork}}));
    ASSERT_TRUE(runMainLoopUntil([&] { return disconnects == 1; }));
    EXPECT_EQ(rememberedDevice(), "study-1");
    controller->reconnectToLastDeviceIfAvailable();
    ASSERT_TRUE(runMainLoopUntil([&] { return controller->status() == 3; }));
    EXPECT_EQ(connectedDevices.size(), 2u);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(kLastSessionIDKey), session) << "the session was joined";

    // A receiver that keeps dropping the connection is reconnected a bounded number of times.
    for (int drop = 0; drop < OVLCastDeviceController::kMaximumReconnectAttempts + 2; ++drop) {
        const int before = disconnects;
        // If the last reconnect was refused there is no connection to drop. `disconnects` then
        // stays the same and the loop ends below.
        if (controller->status() == 3)
            receiver.control(Value::dictionary({{"action", "drop"}, {"code", sdk::kCastErrorNetwork}}));
        ASSERT_TRUE(runMainLoopUntil([&] { return controller->status() <= 1; }));
        if (disconnects == before) break;
        controller->reconnectToLastDeviceIfAvailable();
        // The result is not checked. Once the attempts are used up this wait runs out after 3 s,
        // and the next pass leaves the loop.
        runMainLoopUntil([&] { return controller->status() == 3; }, 3);
    }
    // The reconnect before the loop uses up an attempt too. If the maximum were 3, the four
    // connections would be the chosen one, that first reconnect and two from the loop.
    EXPECT_EQ(connectedDevices.size(), 1u + OVLCastDeviceController::kMaximumReconnectAttempts)
        << "one connection by choice, then the automatic ones";
    EXPECT_EQ(controller->status(), 1u);
}

TEST_F(CastDeviceControllerTest, DropsAfterConnectionsThatLastedAreReconnectedEveryTime)
{
    cast_receiver::CastReceiverProcess receiver(receiverFlags("study-1", "Study"));
    // Connections of at least this length do not count towards the reconnect limit. The 0.4 s
    // waited before each drop exceeds it.
    controller->setLastingConnectionSeconds(0.3);
    startScanning();
    connectToFirst();
    // Two drops more than the limit, so the test would fail if lasting connections used up
    // attempts as short ones do.
    for (int drop = 1; drop <= OVLCastDeviceController::kMaximumReconnectAttempts + 2; ++drop) {
        runFor(0.4);  // the connection lasts
        const int before = disconnects;
        receiver.control(Value::dictionary({{"action", "drop"}, {"code", sdk::kCastErrorNetwork}}));
        ASSERT_TRUE(runMainLoopUntil([&] { return disconnects == before + 1; }));
        controller->reconnectToLastDeviceIfAvailable();
        ASSERT_TRUE(runMainLoopUntil([&] { return controller->status() == 3; }))
            << "drop " << drop << " was not reconnected";
    }
    // One chosen connection plus a reconnect for each of the maximum + 2 drops.
    EXPECT_EQ(connectedDevices.size(), 3u + OVLCastDeviceController::kMaximumReconnectAttempts);
}

TEST_F(CastDeviceControllerTest, OnlyAuthenticationFailureUnexpectedDisconnectAndMissingApplicationForget)
{
    // The flag says whether a drop with that code makes the controller forget the receiver.
    const std::pair<int, bool> cases[] = {{sdk::kCastErrorDeviceAuthenticationFailure, true},
                                          {sdk::kCastErrorUnexpectedDisconnect, true},
                                          {sdk::kCastErrorApplicationNotFound, true},
                                          {sdk::kCastErrorNetwork, false},
                                          {sdk::kCastErrorTimeout, false}};
    controller->setApplicationID(kApp);
    controller->deviceScanner()->setPassiveScan(false);  // receivers come and go quickly here
    for (const auto& [code, forgets] : cases) {
        SCOPED_TRACE(code);
        // One controller serves all the cases and the counter keeps growing, so each case counts
        // from its own starting value.
        const int before = disconnects;
        // Drops the connection by itself 0.3 s in, with the code under test. The code is part of
        // the id, so each case has a different receiver.
        cast_receiver::CastReceiverProcess receiver(
            receiverFlags("garage-" + std::to_string(code), "Garage", {"--drop-after", "0.3", "--drop-code", std::to_string(code)}));
        ASSERT_TRUE(runMainLoopUntil([&] { return !controller->devices().empty(); }));
        connectToFirst();
        ASSERT_TRUE(runMainLoopUntil([&] { return disconnects == before + 1; }));
        // Connecting stores the device id, so it is missing here just when the drop erased it.
        EXPECT_EQ(rememberedDevice().has_value(), !forgets);
        receiver.stop();
        // Waits until the old receiver is gone from the list; otherwise the next case could
        // connect to it as the first device.
        ASSERT_TRUE(runMainLoopUntil([&] { return controller->devices().empty(); }));
    }
}

TEST_F(CastDeviceControllerTest, RefusedApplicationGivesApplicationNotFound)
{
    cast_receiver::CastReceiverProcess receiver(receiverFlags("loft-1", "Loft", {"--refuse-applications"}));
    startScanning();
    controller->connectToDevice(controller->devices().front());
    // Connecting shows at once here too. The refusal comes later and takes the status back to 1,
    // with the receiver still listed.
    EXPECT_EQ(controller->status(), 2u);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller->status() == 1; }));
    EXPECT_EQ(applicationConnected, 0);

    // What the device manager reports underneath: the application-not-found code.
    std::optional<foundation::Error> failure;
    auto managerDelegate = std::make_shared<sdk::CastDeviceManagerDelegate>();
    // A second manager, used directly, because the controller shows the refusal merely as a change
    // of status and not as an error code.
    auto manager = std::make_shared<sdk::CastDeviceManager>(controller->devices().front(), "com.orvandelyte.channel");
    // The launch has to wait for the connection, so it is requested from this callback. The
    // callbacks refer to local variables, which must outlive the wait below.
    managerDelegate->didConnect = [&] { manager->launchApplication("0BADF00D"); };
    managerDelegate->didFailToConnectToApplication = [&](const foundation::Error& e) { failure = e; };
    manager->setDelegate(managerDelegate);
    // Turns the general refusal off, so the failure now comes from the launched id itself, which
    // is not among the two applications this receiver was given.
    receiver.control(Value::dictionary({{"action", "refuseApplications"}, {"on", false}}));
    manager->connect();
    ASSERT_TRUE(runMainLoopUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->domain(), sdk::kCastErrorDomain);
    EXPECT_EQ(failure->code(), sdk::kCastErrorApplicationNotFound);
}

}  // namespace
}  // namespace ovl
