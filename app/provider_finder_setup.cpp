/*
 * Fills two shared settings at start-up, the lookup service's base URL and the device's position,
 * and leaves either one untouched when no usable value is found. Text that does not parse is
 * logged and start-up goes on.
 */
#include "app/provider_finder_setup.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/location/location_settings.h"
#include "services/providers/tv_provider_api.h"

namespace app {

void configureProviderFinder(const std::optional<std::string>& locationText)
{
    const std::string serviceURL = foundation::mainBundleInfo().text("OVLTVProviderServiceURL");
    if (!serviceURL.empty()) ovl::OVLTVProviderAPISettings::shared().baseURL = serviceURL;
    // The stored setting is read only when the command line gave no text.
    auto text = locationText ? locationText : foundation::UserDefaults::standard().stringForKey("OVLDeviceLocation");
    if (!text) return;
    if (auto position = location::parseCoordinate(*text))
        location::LocationSettings::shared().position = position;
    else
        foundation::log("The setting OVLDeviceLocation is no position (LAT,LON): " + *text);
}

}  // namespace app
