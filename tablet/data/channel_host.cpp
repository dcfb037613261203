#include "tablet/data/channel_host.h"

#include "lmcode/source/url.h"
#include "services/data/data_settings.h"
#include "services/data/feed_settings_utility.h"
#include "platform/foundation/url.h"
#include "tablet/data/globals.h"
#include "tablet/data/image_names.h"
#include "tablet/data/store.h"

namespace OVL {

std::string channelWebHost()
{
    // A developer's feed settings (the test homes' too) name the dictionary of
    // another service: the tablet asks that service's origin.
    if (const auto configured = ovl::OVLFeedSettingsUtility::feedDictionaryURL()) {
        if (const auto url = foundation::Url::parse(*configured); url && !url->host().empty()) {
            return foundation::Url::build(url->scheme(), url->host(), url->port(), "").absoluteString();
        }
    }
    return ovl::OVLDataSettings::shared().channelWebHost;
}

void useChannelWebHost(Data::Store& store)
{
    const std::string root = channelWebHost();
    store.feedDictionaryAddress = root + feedDictionaryPath;
    // The channel's web service serves the catalogue's stills too.
    Data::setCatalogueImageBase(root + "/site/image-bin/images/");
    if (auto url = foundation::Url::parse(root)) lm::URL::setServerHost(url->host());
}

}  // namespace OVL
