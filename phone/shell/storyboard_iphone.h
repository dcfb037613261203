#pragma once

#include <string>

#include "platform/ui/storyboard.h"

namespace ovl {

inline constexpr const char* kOVLStoryboardIPhoneName = "OVLStoryboard-iPhone";
inline constexpr const char* kOVLRootNavigationControllerScene = "OVLRootNavigationController";

// Registers the phone storyboard "OVLStoryboard-iPhone": the loading screen
// (initial), the root container, the root navigation controller, the side
// menu with its cell prototypes and segues, and one scene per screen the
// menu and the deep links reach. A screen not yet built is a stand-in
// titled with its menu item until its folder registers its own scene.
void registerOVLStoryboardIPhone();

// A screen's own scene: replaces the stand-in of that identifier (or adds
// a scene) in every phone storyboard made from now on.
void registerOVLStoryboardIPhoneScene(const std::string& identifier, ui::Storyboard::SceneBuilder builder);
void unregisterOVLStoryboardIPhoneScene(const std::string& identifier);

}  // namespace ovl
