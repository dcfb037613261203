#pragma once

#include <string>

#include "platform/foundation/url.h"

namespace ovl {

// The container directory of the application group shared with the watch
// extension and background downloads.
foundation::Url ovl_applicationGroupSharedDirectoryURL();

// "OVLUserData_<name>.json" in a directory (the group container unless the
// caller keeps its user data elsewhere); the name is used unchanged.
foundation::Url ovl_localUserDataURLWithName(const std::string& name);
foundation::Url ovl_localUserDataURLWithName(const std::string& name, const std::string& directory);

}  // namespace ovl
