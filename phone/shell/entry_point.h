#pragma once

#include <string>

#include "platform/ui/screen.h"

namespace ovl {

inline constexpr const char* kTabletAppDelegateClassName = "AppDelegate";

// The delegate class for the device idiom: "AppDelegate" on a tablet,
// "OVLAppDelegate" on a phone and on any other idiom.
std::string applicationDelegateClassNameForIdiom(ui::UserInterfaceIdiom idiom);

// Registers the principal class "OVLApplication", the phone delegate and
// the phone storyboard.
void registerPhoneApplicationClasses();

// The entry point: picks the delegate class once from the device idiom and
// runs the application with the principal class "OVLApplication".
int ovlMain(int argc, char** argv);

}  // namespace ovl
