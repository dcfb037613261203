#pragma once

#include <functional>
#include <string>

#include "platform/location/geocoder.h"
#include "platform/location/location_manager.h"
#include "services/providers/tv_provider_api.h"

namespace ovl {

// What the channel finder flow talks to: the device's location, the
// geocoder, the provider lookup client, the stored service identifier and
// the progress indicator. platform() wires the platform's own; tests put
// fakes in their place. Every completion runs on the main queue.
struct ChannelFinderServices {
    using Located = std::function<void(const std::optional<location::Location>&)>;

    std::function<bool()> locationServicesEnabled;
    // Asks for the permission where needed and delivers one location, or
    // none when the device cannot be located.
    std::function<void(Located)> locate;
    std::function<void()> stopLocating;
    std::function<void(const std::string&, location::Geocoder::Completion)> geocode;
    std::function<void(const location::Location&, location::Geocoder::Completion)> reverseGeocode;

    std::function<OVLTVProviderAPI::Request(OVLTVProviderAPI::IdentifierSuccess, OVLTVProviderAPI::Failure)>
        getIdentifier;
    std::function<void(std::int64_t, const std::string&, OVLTVProviderAPI::ProviderDetailList,
                       OVLTVProviderAPI::ProviderList, OVLTVProviderAPI::Failure)>
        getProviderDetailList;
    std::function<OVLTVProviderAPI::Request(std::int64_t, const OVLTVProvider&, OVLTVProviderAPI::ProviderDetailSuccess,
                                            OVLTVProviderAPI::Failure)>
        getProviderDetail;
    std::function<OVLTVProviderAPI::Request(std::int64_t, std::optional<std::int64_t>, std::optional<std::int64_t>,
                                            const std::string&, const std::string&, const std::string&,
                                            const std::string&, OVLTVProviderAPI::FormSuccess,
                                            OVLTVProviderAPI::Failure)>
        sendForm;

    std::function<std::optional<std::int64_t>()> storedIdentifier;
    std::function<void(std::optional<std::int64_t>)> storeIdentifier;

    std::function<void(const std::string&)> showError;
    std::function<void(const std::string&)> showSuccess;

    static ChannelFinderServices platform();
};

}  // namespace ovl
