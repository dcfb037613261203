#pragma once

#include <optional>
#include <string>

namespace app {

// Where the provider finder's outside world is: the provider lookup
// service's URL from the package information ("OVLTVProviderServiceURL")
// and the device's position from the command line's text, else from the
// setting "OVLDeviceLocation" ("LAT,LON"), else none.
void configureProviderFinder(const std::optional<std::string>& locationText);

}  // namespace app
