/*
 * Derives two addresses from one setting: the store gets the full feed address, lm::URL just the
 * host, which is left as it was when the setting does not parse.
 */
#include "tablet/core/channel_host.h"

#include "lmcode/source/url.h"
#include "phone/data/data_settings.h"
#include "platform/foundation/url.h"
#include "tablet/core/globals.h"
#include "tablet/core/store.h"

namespace OVL {

std::string channelWebHost() { return ovl::OVLDataSettings::shared().channelWebHost; }

void useChannelWebHost(Data::Store& store)
{
    const std::string root = channelWebHost();
    store.feedDictionaryAddress = root + feedDictionaryPath;
    if (auto url = foundation::Url::parse(root)) lm::URL::setServerHost(url->host());
}

}  // namespace OVL
