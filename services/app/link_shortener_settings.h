#pragma once

#include <string>

namespace ovl {

// The account at the link-shortening service of both share flows: settings of
// the build, read from the package's Info.json ("OVLLinkShortenerLogin",
// "OVLLinkShortenerAPIKey", "OVLLinkShortenerURL"). Without an address of
// its own the service is the channel web host's "/shortener/v3/shorten".
struct OVLLinkShortenerSettings {
    std::string login;
    std::string apiKey;
    std::string serviceURL;

    static OVLLinkShortenerSettings& shared();
    static void resetShared();
    // The service's address as it stands now.
    std::string effectiveServiceURL() const;
    // Gives the account to the link shortener's shared configuration, which
    // every shortening reads.
    void configureLinkShortener() const;
};

}  // namespace ovl
