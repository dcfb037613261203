// A payload on the push socket (what push-send writes: {"token", "payload",
// "opened"}) as the push service hands it on and the cloud part of it as the
// application reads it: the request is answered exactly once, delivered
// only when its token is the device's (or missing) and its payload an
// object, and then the application and the SDK's delegate (foreground
// while active, background while opened) get that very payload; the fetch
// result says new data exactly when the payload names a cloud
// notification, which has the type it names, its zone only when both zone
// names are texts, and reads back as itself from the push a subscription of
// it sends.
#include "fuzz/fuzz_input.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/json.h"
#include "platform/sdk/push_notifications.h"
#include "platform/ui/application.h"
#include "platform/ui/application_delegate.h"

using ovl_fuzz::require;

namespace {

struct Received {
    int application = 0, foreground = 0, background = 0;
    foundation::Dictionary payload;
};

Received received;

struct Application final : ui::ApplicationDelegate {
    bool didFinishLaunchingWithOptions(const foundation::Dictionary&) override { return true; }
    std::shared_ptr<ui::Window> window() const override { return nullptr; }
    void didReceiveRemoteNotification(const foundation::Dictionary& payload) override
    {
        ++received.application;
        received.payload = payload;
    }
};

// The application's answer to a push: new data when it names a cloud
// notification, given twice to see that only the first answer counts.
void answer(const foundation::Dictionary& payload, const sdk::FetchCompletion& completion)
{
    const bool cloud = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(payload).has_value();
    completion(cloud ? sdk::FetchResult::NewData : sdk::FetchResult::NoData);
    completion(sdk::FetchResult::Failed);
}

std::shared_ptr<sdk::PushNotificationDelegate> sdkDelegate()
{
    auto delegate = std::make_shared<sdk::PushNotificationDelegate>();
    delegate->receivedForegroundNotification = [](const foundation::Dictionary& payload, sdk::FetchCompletion done) {
        ++received.foreground;
        answer(payload, done);
    };
    delegate->receivedBackgroundNotification = [](const foundation::Dictionary& payload, sdk::FetchCompletion done) {
        ++received.background;
        answer(payload, done);
    };
    return delegate;
}

void checkCloudNotification(const foundation::Dictionary& payload)
{
    const auto notification = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(payload);
    const foundation::Value all(payload);
    const auto& part = all["cloud"];
    const auto type = part["type"].getInteger();
    require(notification.has_value() == (type && *type >= 1 && *type <= 3));
    if (!notification) return;
    require(static_cast<long long>(notification->notificationType) == *type);
    const auto* subscription = part["subscriptionID"].getString();
    require(notification->subscriptionID == (subscription ? *subscription : std::string()));
    const auto* zone = part["zoneName"].getString();
    const auto* owner = part["ownerName"].getString();
    require(notification->recordZoneID.has_value() == (zone && owner));
    if (!notification->recordZoneID) return;
    require(notification->recordZoneID->zoneName == *zone && notification->recordZoneID->ownerName == *owner);
    const auto sent = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(
        cloud::remoteNotificationDictionary({notification->subscriptionID, *notification->recordZoneID}));
    require(sent && sent->notificationType == cloud::NotificationType::RecordZone &&
            sent->subscriptionID == notification->subscriptionID && sent->recordZoneID == notification->recordZoneID);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = foundation::parseJson(ovl_fuzz::text(data, size));
    if (!parsed) return 0;
    const auto& request = *parsed.value;
    auto application = std::make_shared<Application>();
    ui::Application::shared().setDelegate(application);
    const auto delegate = sdkDelegate();
    auto& push = sdk::PushNotificationService::shared();
    push.setPushNotificationDelegate(delegate);
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    received = {};

    int replies = 0;
    foundation::Value reply;
    push.handleRequest(request, [&](const foundation::Value& value) {
        ++replies;
        reply = value;
    });
    require(replies == 1 && reply.isDictionary());
    const auto* fields = request.isDictionary() ? &request.asDictionary() : nullptr;
    const auto field = [fields](const char* key) -> const foundation::Value* {
        if (!fields) return nullptr;
        const auto found = fields->find(key);
        return found == fields->end() ? nullptr : &found->second;
    };
    const auto* token = field("token");
    const auto* payload = field("payload");
    const auto* opened = field("opened");
    const bool ours = fields && (!token || (token->isString() && token->asString() == sdk::hexToken(push.deviceToken())));
    const bool delivers = ours && payload && payload->isDictionary();
    require(reply["delivered"].getBool() == std::optional<bool>(delivers));
    require(received.application == int(delivers));
    if (delivers) {
        const bool wasOpened = opened && opened->isBool() && opened->asBool();
        require(received.payload == payload->asDictionary());
        require(received.foreground == int(!wasOpened) && received.background == int(wasOpened));
        const bool cloud =
            cloud::CloudNotification::notificationFromRemoteNotificationDictionary(payload->asDictionary()).has_value();
        require(reply["fetchResult"].getString() &&
                *reply["fetchResult"].getString() == sdk::fetchResultName(cloud ? sdk::FetchResult::NewData
                                                                                 : sdk::FetchResult::NoData));
        require(foundation::ApplicationLifecycle::shared().state() == foundation::ApplicationState::Active);
        checkCloudNotification(payload->asDictionary());
    }
    if (request.isDictionary()) checkCloudNotification(request.asDictionary());
    received = {};
    return 0;
}
