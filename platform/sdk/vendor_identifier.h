#pragma once

#include <string>

namespace sdk {

// The device's identifier for this application's vendor: a random UUID
// (version 4, upper-case text) made once per installation and kept in the
// application-support directory. It never derives from hardware, so it
// tells nothing about the device and goes away with the installation.
std::string identifierForVendor();

// Whether the text is a UUID in the form identifierForVendor gives.
bool isUUIDText(const std::string& text);

}  // namespace sdk
