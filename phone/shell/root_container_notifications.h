#pragma once

namespace ovl {

// Posted by the root container, with itself as object, each time its view has appeared.
inline constexpr const char* kOVLSlidingViewControllerDidFinishLoadingNotification =
    "kOVLSlidingViewControllerDidFinishLoadingNotification";
// Posted with no object when a deep link opens a show or series page.
inline constexpr const char* kOVLDeepLinkNavigationTraversalNotification = "kOVLDeepLinkNavigationTraversalNotification";
inline constexpr const char* kOVLHasMenuBeenShownOnInitialOpenUserDefaultsKey =
    "kOVLHasMenuBeenShownOnInitialOpenUserDefaultsKey";

}  // namespace ovl
