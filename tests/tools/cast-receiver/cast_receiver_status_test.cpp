// What the cast receiver simulator tells its senders about the playing
// media, on a virtual clock over the simulated media back-end: a sender that
// reckons the position from the last status it was sent, as the media
// control channel does, stays close to where the receiver's player is, also
// when the player waited for data at the moment a status went out.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "platform/foundation/json.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/simulated_backend.h"
#include "platform/sdk/cast_line_connection.h"
#include "platform/sdk/cast_media.h"
#include "platform/sdk/cast_media_control_channel.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tools/cast-receiver/cast_receiver.h"

namespace {

using foundation::Value;
using sdk::CastPlayerState;

constexpr const char* kApplication = "ovl-receiver";
constexpr const char* kClip = "sim://canyon-light";
// The receiver reports again once a sender's reckoning is further off than
// 0.75 s, and looks every 0.25 s.
constexpr double kReportedWithin = 0.75 + 0.25;

// A sender's connection that keeps every line the receiver sends it.
class LineSender {
public:
    explicit LineSender(int port)
    {
        sdk::CastLineConnection::Handlers handlers;
        handlers.opened = [this] { opened_ = true; };
        handlers.received = [this](const std::string& line) {
            if (auto parsed = foundation::parseJson(line); parsed && parsed.value->isDictionary())
                lines_.push_back(*parsed.value);
        };
        connection_ = sdk::CastLineConnection::open("127.0.0.1", port, std::move(handlers));
        EXPECT_TRUE(bounded::runMainLoopUntil([&] { return opened_; })) << "the receiver takes no connection";
    }
    ~LineSender() { connection_->close(); }

    void send(const Value& message) { connection_->send(foundation::writeJson(message)); }
    void sendMedia(Value data)
    {
        send(Value::dictionary({{"type", "message"}, {"namespace", sdk::CastMediaControlChannel::kNamespace},
                                {"data", std::move(data)}}));
    }
    // The next line of that type (and media message type), once it has come; earlier lines are kept.
    std::optional<Value> take(const std::string& type, const std::string& mediaType = {})
    {
        std::optional<Value> found;
        EXPECT_TRUE(bounded::runMainLoopUntil([&] {
            for (auto it = lines_.begin(); it != lines_.end(); ++it) {
                const auto* t = (*it)["type"].getString();
                const auto* m = (*it)["data"]["type"].getString();
                if (!t || *t != type || (!mediaType.empty() && (!m || *m != mediaType))) continue;
                found = *it;
                lines_.erase(it);
                return true;
            }
            return false;
        })) << "no " << type << " " << mediaType << " came";
        return found;
    }
    // Takes every media status received so far, in order.
    std::vector<sdk::CastMediaStatus> takeStatuses()
    {
        std::vector<sdk::CastMediaStatus> statuses;
        for (auto it = lines_.begin(); it != lines_.end();) {
            const auto* m = (*it)["data"]["type"].getString();
            if (m && *m == "MEDIA_STATUS") {
                statuses.push_back(sdk::CastMediaStatus::fromValue((*it)["data"]["status"]));
                it = lines_.erase(it);
            } else {
                ++it;
            }
        }
        return statuses;
    }
    // Every line the receiver sent before now has come (the receiver answers a control line at once, in order).
    void catchUp()
    {
        send(Value::dictionary({{"type", "control"}, {"action", "answerDelay"}, {"seconds", 0.0}}));
        take("controlDone");
    }

private:
    std::shared_ptr<sdk::CastLineConnection> connection_;
    std::deque<Value> lines_;
    bool opened_ = false;
};

class CastReceiverStatusTest : public ::testing::Test {
protected:
    CastReceiverStatusTest()
    {
        backend->addAsset(kClip, clip);
        media::setMediaBackend(backend);
        cast_receiver::ReceiverOptions options;
        options.device.deviceID = "den-1";
        options.device.friendlyName = "Den";
        options.device.applications = {kApplication};
        receiver = std::make_shared<cast_receiver::CastReceiver>(options);
        EXPECT_TRUE(receiver->listen());
    }
    ~CastReceiverStatusTest() override
    {
        receiver.reset();
        media::setMediaBackend(nullptr);
    }

    // Greets the receiver, joining the application a first sender launched.
    void greet(LineSender& sender, const std::string& joinOrLaunch)
    {
        sender.send(Value::dictionary({{"type", "connect"}}));
        sender.take("connected");
        sender.send(Value::dictionary({{"type", joinOrLaunch}, {"appId", kApplication}}));
        sender.take("applicationConnected");
    }
    // Where the receiver's player is now, as it answers a status request.
    sdk::CastMediaStatus receiverNow(LineSender& probe)
    {
        probe.takeStatuses();
        probe.sendMedia(Value::dictionary({{"type", "GET_STATUS"}, {"requestId", ++requestID}}));
        probe.take("message", "RESULT");
        auto statuses = probe.takeStatuses();
        return statuses.empty() ? sdk::CastMediaStatus{} : statuses.back();
    }

    foundation::ScopedVirtualTime time;
    std::shared_ptr<media::SimulatedBackend> backend = std::make_shared<media::SimulatedBackend>();
    media::SimulatedManifest clip = [] {
        media::SimulatedManifest m;
        m.duration = 20;
        // The player waits for data from the start, across the receiver's first look, and
        // then plays on without another wait.
        m.stallsAt = 0;
        m.stallSeconds = 0.3;
        return m;
    }();
    std::shared_ptr<cast_receiver::CastReceiver> receiver;
    long long requestID = 100;
};

TEST_F(CastReceiverStatusTest, ASendersReckoningFollowsThePlayerThatWaitedForDataWhenAStatusWentOut)
{
    LineSender sender(receiver->device().servicePort);
    LineSender probe(receiver->device().servicePort);
    greet(sender, "launch");
    greet(probe, "join");
    sdk::CastMediaInformation media;
    media.contentID = kClip;
    media.contentType = "application/x-mpegURL";
    media.streamDuration = clip.duration;
    sender.sendMedia(Value::dictionary(
        {{"type", "LOAD"}, {"requestId", 1}, {"media", media.toValue()}, {"autoplay", true}, {"currentTime", 0.0}}));
    sdk::CastMediaStatus probed;
    ASSERT_TRUE(bounded::waitUntil([&] { return probed.playerState == CastPlayerState::Playing; },
                                   [&] { probed = receiverNow(probe); }))
        << "the receiver never took the clip";

    sdk::CastMediaStatus last;
    double lastAt = time.now();
    double worst = 0;
    std::string worstAt;
    const double loadedAt = time.now();
    while (time.now() - loadedAt < 5) {
        time.advance(0.05);
        sender.catchUp();
        for (auto& status : sender.takeStatuses()) {
            if (status.playerState == CastPlayerState::Playing) {
                EXPECT_EQ(status.playbackRate, 1.0) << "a playing receiver reported the rate " << status.playbackRate
                                                    << " at " << status.streamPosition << " s";
            }
            last = std::move(status);
            lastAt = time.now();
        }
        const double actual = receiverNow(probe).streamPosition;
        const double reckoned = last.reckonedPosition(time.now() - lastAt);
        if (std::fabs(reckoned - actual) > worst) {
            worst = std::fabs(reckoned - actual);
            worstAt = "the sender reckoned " + std::to_string(reckoned) + " s where the player was at " +
                      std::to_string(actual) + " s";
        }
    }
    EXPECT_LE(worst, kReportedWithin) << worstAt;
    EXPECT_GT(receiverNow(probe).streamPosition, 4) << "the clip did not play on";
}

}  // namespace
