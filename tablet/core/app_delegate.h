#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/app/base_app_delegate.h"
#include "platform/foundation/error.h"
#include "platform/social/login_session.h"

class lumoraCodeViewController;
class MyVC;

namespace ui {
class AlertView;
class ImageView;
class View;
}  // namespace ui

// The tablet interface's delegate. It owns what the tablet keeps on the
// platform side: the window with its root controller MyVC, the still splash
// over the first second of drawing, the GL view controller (made once, at
// the first activation), the no-internet overlay and alert, the hand-over of
// deep links to the tablet data store, the social network's login session,
// and the rule that ends the process in the background once a data update
// is due. It installs the framework's platform functions at launch.
class AppDelegate : public ovl::OVLBaseAppDelegate {
public:
    static constexpr const char* kClassName = "AppDelegate";
    static constexpr double kSplashDelay = 1.0;
    static constexpr double kSplashFade = 0.5;

    // How the process ends in the background when a data update is due;
    // tests record the call.
    using ProcessTerminator = std::function<void(int status)>;
    static ProcessTerminator& processTerminator();

    AppDelegate();
    ~AppDelegate() override;

    bool didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions) override;
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    bool openURL(const std::string& url, const std::string& sourceApplication) override;
    void handleDeepLinkWithUserInfo(const foundation::Dictionary& userInfo) override;
    bool hasSettledAfterLaunch() const override;

    void loadGLVC();
    void removeFakeSplash();

    // The social network's session; the settings scene calls the first two.
    bool openSessionWithAllowLoginUI(bool allow);
    void closeSession();
    void sessionStateChanged(social::LoginSession& session, social::SessionState state,
                             const std::optional<foundation::Error>& error);
    // A URL of another scheme than the application's: the social network's
    // login page returning. The logged-in message goes out only when the
    // session accepted the return.
    bool handleSocialLoginReturn(const std::string& url);

    const std::shared_ptr<lumoraCodeViewController>& lmcodeVC() const { return lmcodeVC_; }
    const std::shared_ptr<ui::ImageView>& fakeSplash() const { return fakeSplash_; }
    const std::shared_ptr<ui::ImageView>& noInternet() const { return noInternet_; }
    const std::shared_ptr<MyVC>& rootViewController() const { return rootViewController_; }

    std::int32_t lmAppOrientation = 0;
    std::vector<std::int32_t> lmSupportedOrientations;

    // Maps the device's orientation to the framework's bit and, when the
    // application supports it, makes it current and tells the GL controller.
    static void updateOrientationFromDevice();

private:
    void installPlatformFunctions();
    // The network's answer while active: the overlay goes and the frame loop
    // resumes, or the overlay and the alert come.
    void networkStatusKnown(bool reachable);
    // The overlay and one alert at a time; both go when the network is back.
    void showNoInternet();
    void hideNoInternet();
    // Resumes the frame loop unless something else (the tablet player) had
    // paused it before the delegate suspended it.
    void resumeFrameLoop();

    std::shared_ptr<MyVC> rootViewController_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<lumoraCodeViewController> lmcodeVC_;
    std::shared_ptr<ui::ImageView> fakeSplash_;
    std::shared_ptr<ui::ImageView> noInternet_;
    std::weak_ptr<ui::AlertView> noInternetAlert_;
    foundation::NotificationToken reachabilityObservation_;
    // The activation waits for the probe's first answer.
    bool awaitingNetworkAnswer_ = false;
    bool frameLoopSuspended_ = false;
    bool frameLoopWasRunning_ = true;
};

// The delegate, set at launch and never cleared.
extern AppDelegate* appDelegateInstance;

namespace OVL {
// Registers "AppDelegate" with the application classes.
void registerTabletApplicationDelegate();
}  // namespace OVL
