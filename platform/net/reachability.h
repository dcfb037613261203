#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/object.h"
#include "platform/net/url_session_configuration.h"

namespace net {

// Posted on the main thread with the Reachability as sender after each change.
inline constexpr const char* kReachabilityChangedNotification = "kReachabilityChangedNotification";

// Whether a host can be reached, found by a probe that runs on a background
// thread of its own. Each change of status is handed to the main queue (or
// the given hand-back), where the change handler runs and
// kReachabilityChangedNotification is posted.
class Reachability : public foundation::Object {
    FOUNDATION_OBJECT(Reachability)
public:
    enum class Status { Unknown, NotReachable, Reachable };
    // Tells whether the host answered; runs on the probe thread.
    using Probe = std::function<bool()>;
    using ChangeHandler = std::function<void(Reachability&)>;

    // Reachable when a TCP connection to host:port opens within the time-out.
    static std::shared_ptr<Reachability> forHost(std::string host, int port, double connectTimeoutSeconds = 2.0);
    // The same for the host and port of an address (80 for http, else 443
    // unless it names one); an address that does not parse is never reachable.
    static std::shared_ptr<Reachability> forURL(const std::string& address);
    static std::shared_ptr<Reachability> withProbe(Probe probe, HandBack handBack = {});
    ~Reachability();

    // The status of the last probe; Unknown before the first.
    Status currentStatus() const { return status_; }
    bool isReachable() const { return status_ == Status::Reachable; }

    // Probes now and then every `interval` seconds until stopNotifier();
    // the first result always counts as a change.
    void startNotifier(double intervalSeconds, ChangeHandler onChange);
    void stopNotifier();

    Reachability(Probe probe, HandBack handBack);

private:
    void probeLoop(double intervalSeconds, std::weak_ptr<Reachability> weakSelf);

    Probe probe_;
    HandBack handBack_;
    ChangeHandler onChange_;
    std::atomic<Status> status_{Status::Unknown};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    std::thread thread_;
};

// The readable form of a status: "Not Reachable", "Reachable Via WiFi" (a
// host this system reaches: its network is never a cellular one), nothing
// while unknown.
std::optional<std::string> reachabilityStatusString(Reachability::Status status);

// Opens and closes a TCP connection to host:port; true when it opened in time.
bool canConnect(const std::string& host, int port, double timeoutSeconds);

}  // namespace net
