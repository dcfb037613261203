#pragma once

#include <string>

namespace ovl {

enum class OVLUserInterfaceIdiom { Unspecified, Phone, Tablet };

// Settings of the phone data layer that the application (or a test) sets
// before the first feed request: names the platform would take from the
// application package, and where the channel's web service lives.
struct OVLDataSettings {
    // The application's bundle identifier: prefix of error domains, of the
    // background session identifier and of the keychain service.
    std::string bundleIdentifier = "com.orvandelyte.channel";
    // The application's short version string, compared with the feed
    // dictionary's minimum version.
    std::string applicationVersion = "3.0";
    // The application group shared with the watch extension and the
    // background session.
    std::string applicationGroupIdentifier = "group.com.orvandelyte.channel";
    // Scheme, host and port of the channel's web service (the package's
    // "OVLChannelWebHost" when it names one).
    std::string channelWebHost = "https://www.orvandelyte.example";
    OVLUserInterfaceIdiom userInterfaceIdiom = OVLUserInterfaceIdiom::Phone;

    // Made on first use from the package's information (identifier, short
    // version, web host); the defaults above stand in for what it lacks.
    static OVLDataSettings& shared();
    static OVLDataSettings fromMainBundle();
};

}  // namespace ovl
