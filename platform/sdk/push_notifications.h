#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/value.h"
#include "platform/net/local_request_server.h"

namespace sdk {

// What a background fetch brought, as the platform counts it.
enum class FetchResult { NewData = 0, NoData = 1, Failed = 2 };
const char* fetchResultName(FetchResult result);

using FetchCompletion = std::function<void(FetchResult)>;

// The push service SDK's notification delegate: a payload received while
// the application is active (foreground) or not (background).
struct PushNotificationDelegate {
    std::function<void(const foundation::Dictionary&, FetchCompletion)> receivedForegroundNotification;
    std::function<void(const foundation::Dictionary&, FetchCompletion)> receivedBackgroundNotification;
};

// The push service. Registration gives this installation a device token
// and publishes it in the runtime directory ("push-registration.json":
// token, socket, tags) with a socket ("push.sock", owner-only) on which
// tools/push-send delivers payloads. A payload reaches the application
// delegate as a remote notification, then the SDK's delegate with a fetch
// completion; the cloud database's silent pushes come in the same way.
class PushNotificationService {
public:
    static constexpr unsigned kNotificationTypeBadge = 1, kNotificationTypeSound = 2, kNotificationTypeAlert = 4;
    static constexpr const char* kSocketName = "push.sock";
    static constexpr const char* kRegistrationFileName = "push-registration.json";

    static PushNotificationService& shared();
    // Stops listening and forgets everything (tests).
    static void resetShared();

    // Starts the SDK with its default configuration.
    void takeOff();
    bool hasTakenOff() const { return tookOff_; }
    void resetBadge() { badge_ = 0; }
    int badge() const { return badge_; }
    void setBadge(int badge) { badge_ = badge; }
    void setUserNotificationTypes(unsigned mask) { notificationTypes_ = mask; }
    unsigned userNotificationTypes() const { return notificationTypes_; }
    void setUserPushNotificationsEnabled(bool enabled) { userPushEnabled_ = enabled; }
    bool userPushNotificationsEnabled() const { return userPushEnabled_; }
    void addTag(const std::string& tag);
    const std::vector<std::string>& tags() const { return tags_; }
    bool debugLogging() const { return debugLogging_; }
    void setDebugLogging(bool enabled) { debugLogging_ = enabled; }
    void setPushNotificationDelegate(std::weak_ptr<PushNotificationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Registers (when taken off with user pushes enabled): the application
    // delegate hears of the token, or of the failure, on the main queue.
    void updateRegistration();
    const foundation::Data& deviceToken() const { return token_; }

    // Hands a payload to the application on the main thread. `opened`: the
    // viewer opened the notification, so the application is inactive while
    // it arrives and becomes active afterwards.
    void deliverRemoteNotification(const foundation::Dictionary& payload, bool opened, FetchCompletion completion);

    static std::string socketPath();
    static std::string registrationFilePath();

    // The request push-send writes: {"token", "payload", "opened"}. The
    // reply tells whether it was delivered and the fetch result.
    void handleRequest(const foundation::Value& request, net::LocalRequestServer::Reply reply);

private:
    bool tookOff_ = false;
    int badge_ = 0;
    unsigned notificationTypes_ = 0;
    bool userPushEnabled_ = false;
    bool debugLogging_ = false;
    std::vector<std::string> tags_;
    std::weak_ptr<PushNotificationDelegate> delegate_;
    foundation::Data token_;
    std::unique_ptr<net::LocalRequestServer> server_;
};

// The hexadecimal text of a token.
std::string hexToken(const foundation::Data& token);

}  // namespace sdk
