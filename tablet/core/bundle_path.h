#pragma once

#include <string>

namespace OVL {

// The full path of a file of the application package ("images/1_Global/...",
// "fonts/Gotham/..."), under the resource folder the platform installed.
std::string bundlePath(const std::string& relative);

}  // namespace OVL
