#pragma once

#include <cstdint>
#include <atomic>
#include <map>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/foundation/value.h"
#include "platform/media/queue_player.h"
#include "platform/sdk/cast_device.h"
#include "platform/sdk/cast_line_connection.h"
#include "platform/sdk/cast_media.h"

namespace cast_receiver {

struct ReceiverOptions {
    sdk::CastDevice device;            // servicePort is filled in once listening
    std::string bindAddress = "127.0.0.1";
    double answerDelaySeconds = 0;     // every answer waits this long ("answer slowly")
    bool refusesApplications = false;  // every launch fails with "application not found"
    double dropAfterSeconds = -1;      // after an application connects, drop the senders...
    int dropCode = 92;                 // ...closing with this error code
};

// A cast receiver on loopback: takes senders' connections, runs one receiver
// application session at a time and plays the media it is told to headless
// with the media stand-in, reporting the real player's state. Runs on the
// main run loop.
class CastReceiver : public std::enable_shared_from_this<CastReceiver> {
public:
    explicit CastReceiver(ReceiverOptions options);
    ~CastReceiver();

    // Listens on a free port when the device's port is 0; false when it cannot.
    bool listen();
    const sdk::CastDevice& device() const { return options_.device; }

private:
    struct Sender;
    void accepted(int fd);
    void handle(const std::shared_ptr<Sender>& sender, const foundation::Value& message);
    void handleMedia(const std::shared_ptr<Sender>& sender, const foundation::Value& message);
    void handleControl(const foundation::Value& message);
    void answer(const std::shared_ptr<Sender>& sender, foundation::Value message);
    void broadcast(const foundation::Value& message);
    void sendMedia(const std::shared_ptr<Sender>& sender, foundation::Value data);
    void broadcastMedia(const foundation::Value& data);
    void result(const std::shared_ptr<Sender>& sender, std::int64_t requestID, std::optional<int> errorCode = {});
    void dropSenders(std::optional<int> code);
    void stopApplication();
    void stopMedia(sdk::CastIdleReason reason);
    void load(const std::shared_ptr<Sender>& sender, std::int64_t requestID, const foundation::Value& message);
    void poll();
    sdk::CastMediaStatus currentStatus() const;
    void broadcastStatus();
    void broadcastStatus(sdk::CastMediaStatus status);
    foundation::Value runningApplication() const;

    ReceiverOptions options_;
    int listenFd_ = -1;
    std::thread acceptor_;
    std::atomic<bool> stopping_{false};
    std::vector<std::shared_ptr<Sender>> senders_;
    std::optional<std::string> applicationID_;
    std::string sessionID_;
    std::shared_ptr<media::QueuePlayer> player_;
    std::shared_ptr<media::PlayerItem> item_;
    std::optional<sdk::CastMediaInformation> media_;
    std::int64_t mediaSessionID_ = 0;
    sdk::CastIdleReason idleReason_ = sdk::CastIdleReason::None;
    bool wantsPlay_ = false;
    std::vector<std::int64_t> activeTrackIDs_;
    double volume_ = 1;
    bool muted_ = false;
    // The pending load: its sender and request number, answered when the item is ready or fails.
    std::weak_ptr<Sender> loadSender_;
    std::int64_t loadRequestID_ = 0;
    foundation::NotificationToken endToken_;
    std::shared_ptr<foundation::Timer> pollTimer_;
    std::shared_ptr<foundation::Timer> dropTimer_;
    // The last status the senders were sent, and when: they reckon the position from it.
    sdk::CastMediaStatus reported_;
    double reportedAt_ = 0;
    double lastPolledPosition_ = -1;
    bool stalled_ = false;  // meant to play, but the position did not move since the last poll
};

}  // namespace cast_receiver
