/*
 * Stands in for the location, geocoding, provider, storage and message services of the channel
 * finder with callables that only record. services() hands out a ChannelFinderServices whose
 * lambdas append their arguments and completion blocks to the vectors here; a test then calls a
 * stored block to play the answer at the moment it chooses. The lambdas capture this, so the
 * struct must outlive each services object made from it and stay at the same address meanwhile.
 * The plain fields are read at call time, so changing one also affects a services object already
 * handed out.
 */
#pragma once

#include <string>
#include <vector>

#include "services/providers/channel_finder_services.h"

namespace ovl::provider_testing {

// Services for the channel finder flow whose answers the test gives: every
// call is kept with its blocks, and nothing answers by itself.
struct FakeFinderServices {
    struct ListCall {
        std::int64_t identifier;
        std::string zipCode;
        OVLTVProviderAPI::ProviderDetailList success;
        // Separate from the final detailed list, so a test can give one answer, both or neither,
        // in the order it wants.
        OVLTVProviderAPI::ProviderList interim;
        OVLTVProviderAPI::Failure failure;
    };
    struct DetailCall {
        OVLTVProvider provider;
        OVLTVProviderAPI::ProviderDetailSuccess success;
        OVLTVProviderAPI::Failure failure;
    };
    struct FormCall {
        std::int64_t identifier;
        // Kept optional as passed, so a test can tell an absent id from 0.
        std::optional<std::int64_t> clientID, netID;
        std::string firstName, lastName, email, comments;
        OVLTVProviderAPI::FormSuccess success;
        OVLTVProviderAPI::Failure failure;
    };

    bool locationServicesEnabled = true;
    std::vector<ChannelFinderServices::Located> locates;
    std::vector<std::pair<std::string, location::Geocoder::Completion>> geocodes;
    std::vector<std::pair<location::Location, location::Geocoder::Completion>> reverseGeocodes;
    std::vector<std::pair<OVLTVProviderAPI::IdentifierSuccess, OVLTVProviderAPI::Failure>> identifierCalls;
    std::vector<ListCall> listCalls;
    std::vector<DetailCall> detailCalls;
    std::vector<FormCall> formCalls;
    std::optional<std::int64_t> storedIdentifier;
    std::vector<std::string> errors;
    std::vector<std::string> successes;

    ChannelFinderServices services()
    {
        ChannelFinderServices s;
        s.locationServicesEnabled = [this] { return locationServicesEnabled; };
        s.locate = [this](ChannelFinderServices::Located located) { locates.push_back(std::move(located)); };
        // Leaves no trace and keeps the blocks in locates, so a test can still deliver a location
        // after the finder has stopped locating.
        s.stopLocating = [] {};
        s.geocode = [this](const std::string& text, location::Geocoder::Completion c) {
            geocodes.emplace_back(text, std::move(c));
        };
        s.reverseGeocode = [this](const location::Location& l, location::Geocoder::Completion c) {
            reverseGeocodes.emplace_back(l, std::move(c));
        };
        // The returned Request is default-constructed because no network call stands behind it;
        // the answer comes only through the two stored blocks.
        s.getIdentifier = [this](OVLTVProviderAPI::IdentifierSuccess ok, OVLTVProviderAPI::Failure failed) {
            identifierCalls.emplace_back(std::move(ok), std::move(failed));
            return OVLTVProviderAPI::Request();
        };
        s.getProviderDetailList = [this](std::int64_t id, const std::string& zip, OVLTVProviderAPI::ProviderDetailList ok,
                                         OVLTVProviderAPI::ProviderList interim, OVLTVProviderAPI::Failure failed) {
            // The braces fill ListCall in the order its fields are declared, so the fields and
            // this list must change together.
            listCalls.push_back({id, zip, std::move(ok), std::move(interim), std::move(failed)});
        };
        // The identifier is left unnamed and is not recorded; DetailCall keeps only the provider
        // asked about.
        s.getProviderDetail = [this](std::int64_t, const OVLTVProvider& provider,
                                     OVLTVProviderAPI::ProviderDetailSuccess ok, OVLTVProviderAPI::Failure failed) {
            detailCalls.push_back({provider, std::move(ok), std::move(failed)});
            return OVLTVProviderAPI::Request();
        };
        s.sendForm = [this](std::int64_t id, std::optional<std::int64_t> client, std::optional<std::int64_t> net,
                            const std::string& first, const std::string& last, const std::string& email,
                            const std::string& comments, OVLTVProviderAPI::FormSuccess ok,
                            OVLTVProviderAPI::Failure failed) {
            // Four neighbouring fields are strings, so swapping two of them would still compile
            // and quietly mislabel the recorded form.
            formCalls.push_back({id, client, net, first, last, email, comments, std::move(ok), std::move(failed)});
            return OVLTVProviderAPI::Request();
        };
        s.storedIdentifier = [this] { return storedIdentifier; };
        // Storing an empty optional clears the identifier, which storedIdentifier then reports as
        // absent.
        s.storeIdentifier = [this](std::optional<std::int64_t> id) { storedIdentifier = id; };
        s.showError = [this](const std::string& text) { errors.push_back(text); };
        s.showSuccess = [this](const std::string& text) { successes.push_back(text); };
        return s;
    }
};

// The default coordinates are arbitrary but fixed, so places made without them differ only in
// postal code and country.
inline location::Placemark place(std::optional<std::string> postalCode, std::string country, double latitude = 40,
                                 double longitude = -75)
{
    return {std::move(postalCode), std::move(country), "", "", {{latitude, longitude}}};
}

}  // namespace ovl::provider_testing
