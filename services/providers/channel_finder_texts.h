#pragma once

#include <optional>
#include <string>

#include "services/providers/tv_provider.h"

// What the provider finders say, on the phone and the tablet alike.
namespace ovl::channel_finder_texts {

inline constexpr const char* kLocationServicesOff =
    "Location services are not enabled, please search for providers using a zip code";
inline constexpr const char* kLocationNotFound = "Location not found";
inline constexpr const char* kIdentifierFailed =
    "There was an error connecting with the TV Provider service \u2014 please try again later.";
inline constexpr const char* kProvidersFailed =
    "There was an error while retrieving TV Providers - please try again later.";
inline constexpr const char* kNoProvider = "No TV provider serves this zip code.";
inline constexpr const char* kDetailsFailed =
    "There was an error retrieving TV Provider information \u2014 please try again later.";
inline constexpr const char* kRequestSent = "Request sent!";
inline constexpr const char* kRequestFailed =
    "There was an error submitting your request for the Orvandelyte Channel \u2014 please try again later.";
inline constexpr const char* kChooseProvider = "Choose Provider";

// The verdict for a provider, and the part of it that names the channel
// (coloured as a link), as byte offsets into `text`.
struct ResultText {
    std::string text;
    std::size_t channelStart = 0;
    std::size_t channelLength = 0;
};

// What the chosen-provider label shows: the provider's name, or the
// placeholder "Choose Provider" (in the placeholder colour) while no provider
// with a name is chosen.
struct ProviderLabelText {
    std::string text;
    bool placeholder = true;
};
ProviderLabelText providerLabelText(const std::optional<OVLTVExtendedDetailTVProvider>& selected);

ResultText availableResult(const OVLTVExtendedDetailTVProvider& provider);
std::string availableContact(const OVLTVExtendedDetailTVProvider& provider);
std::string notAvailableResult(const OVLTVExtendedDetailTVProvider& provider);
std::string notAvailableContact();

}  // namespace ovl::channel_finder_texts
