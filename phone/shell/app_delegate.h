#pragma once

#include <memory>
#include <optional>

#include "phone/shell/base_app_delegate.h"
#include "platform/net/local_request_server.h"

namespace ovl {

// The phone interface's delegate: it makes the window with the initial
// screen of the phone storyboard, runs the shared launch, answers the watch
// extension on its socket while it lives, and keeps the latest deep link
// until a screen takes it.
class OVLAppDelegate : public OVLBaseAppDelegate {
public:
    static constexpr const char* kClassName = "OVLAppDelegate";

    bool didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions) override;
    void handleDeepLinkWithUserInfo(const foundation::Dictionary& userInfo) override;

    const std::optional<foundation::Dictionary>& pendingDeepLinkingUserInfo() const { return pendingDeepLink_; }
    bool isServingWatchRequests() const { return watchEndpoint_ != nullptr; }

private:
    std::optional<foundation::Dictionary> pendingDeepLink_;
    std::unique_ptr<net::LocalRequestServer> watchEndpoint_;
};

}  // namespace ovl
