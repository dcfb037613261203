/*
 * Fills the data layer's settings from the main bundle, keeping the struct's default wherever the
 * bundle's value is empty, and holds the shared instance.
 */
#include "services/data/data_settings.h"

#include "platform/foundation/bundle.h"

namespace ovl {

OVLDataSettings OVLDataSettings::fromMainBundle()
{
    OVLDataSettings settings;
    const auto& bundle = foundation::mainBundleInfo();
    if (!bundle.identifier().empty()) {
        settings.bundleIdentifier = bundle.identifier();
        // Derived from the identifier, so "a.b" gives "group.a.b".
        settings.applicationGroupIdentifier = "group." + bundle.identifier();
    }
    if (!bundle.shortVersion().empty()) settings.applicationVersion = bundle.shortVersion();
    if (const auto host = bundle.text("OVLChannelWebHost"); !host.empty()) settings.channelWebHost = host;
    return settings;
}

OVLDataSettings& OVLDataSettings::shared()
{
    static OVLDataSettings settings = fromMainBundle();
    return settings;
}

}  // namespace ovl
