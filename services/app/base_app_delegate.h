#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/app/user_activity_keys.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/url.h"
#include "platform/foundation/value.h"
#include "platform/sdk/push_notifications.h"
#include "platform/ui/application_delegate.h"
#include "platform/ui/window.h"

namespace cloud {
struct CloudNotification;
}

namespace ovl {

inline constexpr const char* kOVLPushNotificationTokenKey = "PushNotificationToken";
inline constexpr const char* kOVLShakeForContentEnabledKey = "OVLShakeForContentEnabled";
inline constexpr const char* kOVLPushNotificationSource = "Push Notification";
inline constexpr const char* kOVLShakeSource = "Test";
inline constexpr const char* kOVLLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

// The activity types the delegate continues: the application's bundle
// identifier followed by the suffix.
std::string ovl_watchKitOpenURLActivityType();
std::string ovl_navigateContentActivityType();
std::string ovl_videoPlayerActivityType();

// What the shared delegate calls at launch and on activation; each slot is
// one step of the launch, in its order. The defaults are the system's own
// services; tests put recorders in.
struct OVLBaseAppDelegateServices {
    std::function<void()> startAnalytics;
    // Takes the push service off and registers; the delegate is the SDK's
    // notification delegate.
    std::function<void(std::weak_ptr<sdk::PushNotificationDelegate>)> setUpPushNotifications;
    std::function<void(bool launchedByPush)> configureRatingPrompt;
    std::function<void()> changeToResourceDirectory;
    std::function<void()> cacheKeyboard;
    std::function<void()> clearPreviousCastSession;
    std::function<void()> ratingPromptEnteredForeground;
    // The viewer's data provider.
    std::function<void()> enableCloudSync;
    std::function<void()> syncAllCloudData;
    std::function<void(const cloud::CloudNotification&)> syncCloudDataWithNotification;

    static OVLBaseAppDelegateServices standard();
};

// The application delegate behaviour both interfaces share: the launch
// services, and every outside request for content (a URL of the own
// scheme, a push, a hand-off or search activity, a watch open-URL request,
// the developer's shake) turned into one deep-link dictionary for
// `handleDeepLinkWithUserInfo`, which each interface overrides.
class OVLBaseAppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<OVLBaseAppDelegate> {
public:
    static OVLBaseAppDelegateServices& services();
    static void setServices(OVLBaseAppDelegateServices services);

    bool didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions) override;
    bool openURL(const std::string& url, const std::string& sourceApplication) override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void didRegisterForRemoteNotificationsWithDeviceToken(const foundation::Data& token) override;
    void didFailToRegisterForRemoteNotificationsWithError(const foundation::Error& error) override;
    void didReceiveRemoteNotification(const foundation::Dictionary& payload) override;
    bool willContinueUserActivityWithType(const std::string&) override { return true; }
    bool continueUserActivity(const std::shared_ptr<ui::UserActivity>& activity,
                              RestorationHandler restorationHandler) override;
    std::shared_ptr<ui::Window> window() const override { return window_; }

    // The push SDK's callbacks (foreground and background alike): a cloud
    // database push goes to the viewer's data provider and answers new
    // data; anything else answers no data. They never navigate.
    void receivedPushNotification(const foundation::Dictionary& payload, const sdk::FetchCompletion& completion);

    void handleRemoteNotification(const std::optional<foundation::Dictionary>& payload);
    void handleContentSelectionURL(const foundation::Url& url);
    // The hook: empty here.
    virtual void handleDeepLinkWithUserInfo(const foundation::Dictionary&) {}
    void handleApplicationDidReceiveMotionShakeEventNotification();
    static void cacheKeyboard();

protected:
    std::shared_ptr<ui::Window> window_;

private:
    std::shared_ptr<sdk::PushNotificationDelegate> pushDelegate_;
    foundation::NotificationToken shakeObservation_;
};

}  // namespace ovl
