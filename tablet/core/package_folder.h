#pragma once

#include <string>

namespace OVL {

// The folder of the application package that holds the tablet's shipped
// "data" folder, with its trailing "/": "tablet-resources/" beside the
// package's resources folder (the build writes it there from the demo
// catalogue).
std::string packageFolder();

}  // namespace OVL
