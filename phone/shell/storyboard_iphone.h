#pragma once

namespace ovl {

inline constexpr const char* kOVLStoryboardIPhoneName = "OVLStoryboard-iPhone";
inline constexpr const char* kOVLRootNavigationControllerScene = "OVLRootNavigationController";

// Registers the phone storyboard "OVLStoryboard-iPhone". Its initial scene
// is, for now, the root navigation controller (an OVLNavigationBar over an
// empty screen); the screens register their scenes here as they are built.
void registerOVLStoryboardIPhone();

}  // namespace ovl
