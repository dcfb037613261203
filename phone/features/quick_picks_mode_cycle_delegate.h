#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ovl {

class OVLQuickPicksViewController;

// Told of the Quick Picks screen's mode changes: before a transition sets
// a mode and after it has.
class OVLQuickPicksViewControllerModeCycleDelegate {
public:
    virtual ~OVLQuickPicksViewControllerModeCycleDelegate() = default;
    virtual void willTransitionToMode(OVLQuickPicksViewController&, int) {}
    virtual void didTransitionToMode(OVLQuickPicksViewController&, int) {}
};

// The process's one mode-cycle delegate, which every Quick Picks screen
// takes while loading; it ignores the changes and names the modes.
class OVLTESTOVLViewControllerModeCycleDelegate : public OVLQuickPicksViewControllerModeCycleDelegate {
public:
    static const std::shared_ptr<OVLTESTOVLViewControllerModeCycleDelegate>& sharedInstance();
    // The constant's name of a mode; nothing (and a log line) for another value.
    static std::optional<std::string> stringForMode(int mode);
};

}  // namespace ovl
