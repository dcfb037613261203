#pragma once

#include "platform/ui/application_delegate.h"
#include "platform/ui/window.h"

namespace ovl {

// The phone interface's delegate: for now it makes the window with the
// initial screen of the phone storyboard and shows it.
class OVLAppDelegate : public ui::ApplicationDelegate {
public:
    static constexpr const char* kClassName = "OVLAppDelegate";

    bool didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions) override;
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
};

}  // namespace ovl
