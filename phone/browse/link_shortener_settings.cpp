/*
 * Builds the shortener's settings from the main bundle on first use and keeps that one instance
 * until it is reset.
 */
#include "phone/browse/link_shortener_settings.h"

#include <memory>

#include "services/data/data_settings.h"
#include "platform/foundation/bundle.h"

namespace ovl {

namespace {

std::unique_ptr<OVLLinkShortenerSettings>& settings()
{
    static std::unique_ptr<OVLLinkShortenerSettings> instance;
    return instance;
}

}  // namespace

OVLLinkShortenerSettings& OVLLinkShortenerSettings::shared()
{
    if (!settings()) {
        const auto& bundle = foundation::mainBundleInfo();
        settings() = std::make_unique<OVLLinkShortenerSettings>(OVLLinkShortenerSettings{
            bundle.text("OVLLinkShortenerLogin"), bundle.text("OVLLinkShortenerAPIKey"), bundle.text("OVLLinkShortenerURL")});
    }
    return *settings();
}

// Destroys the instance, so a reference taken from shared() earlier must not be used afterwards;
// the next shared() reads the bundle again.
void OVLLinkShortenerSettings::resetShared() { settings().reset(); }

std::string OVLLinkShortenerSettings::effectiveServiceURL() const
{
    // A configured address wins over the one built from the channel's web host.
    if (!serviceURL.empty()) return serviceURL;
    return OVLDataSettings::shared().channelWebHost + "/shortener/v3/shorten";
}

}  // namespace ovl
