#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "phone/shell/app_menu_item.h"

namespace ovl {

inline constexpr const char* kOVLDevelopmentToolsEnabledKey = "DevelopmentToolsEnabled";
inline constexpr const char* kOVLAppMenuTableViewControllerPlaceholerSegueIdentifier =
    "kOVLAppMenuTableViewControllerPlaceholerSegueIdentifier";
inline constexpr const char* kOVLRecommendedSegueIdentifier = "showOVLVideoListTableViewController_watch_recommended";
inline constexpr const char* kOVLSharingSegueIdentifier = "showOVLSharingViewController";

// The side menu's sections: Watch, Find, Discover, Settings, and
// Development while the user default "DevelopmentToolsEnabled" is on.
std::vector<std::shared_ptr<OVLAppMenuItem>> ovlAppMenuItems(bool developmentToolsEnabled);

// The segue identifier of a deep link's scene name, or "" for a name outside the table.
std::string ovlSegueIdentifierForSceneName(const std::string& sceneName);

// The storyboard scene a menu segue leads to: the identifier without "show"
// and without the "_watch_recommended" of the Recommended list.
std::string ovlDestinationSceneForSegueIdentifier(const std::string& segueIdentifier);

}  // namespace ovl
