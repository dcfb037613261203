/*
 * Builds the shortener account from the package's information on first use, keeps that one
 * instance until it is reset, and copies it into the link shortener's configuration on request.
 */
#include "services/app/link_shortener_settings.h"

#include <memory>

#include "services/data/data_settings.h"
#include "platform/foundation/bundle.h"
#include "platform/social/link_shortener.h"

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

// References obtained from shared() dangle after this; the next shared() call reads the bundle
// again.
void OVLLinkShortenerSettings::resetShared() { settings().reset(); }

std::string OVLLinkShortenerSettings::effectiveServiceURL() const
{
    // Worked out on each call, so a changed channelWebHost counts at once, but the shared
    // configuration keeps the old address until configureLinkShortener() runs again.
    if (!serviceURL.empty()) return serviceURL;
    return OVLDataSettings::shared().channelWebHost + "/shortener/v3/shorten";
}

void OVLLinkShortenerSettings::configureLinkShortener() const
{
    auto& configuration = social::LinkShortenerConfiguration::shared();
    configuration.login = login;
    configuration.apiKey = apiKey;
    configuration.serviceURL = effectiveServiceURL();
}

}  // namespace ovl
