#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ovl {

// One television provider serving a ZIP code, as the provider lookup service
// names it. A missing or unreadable field has no value (an empty name).
struct OVLTVProvider {
    std::optional<std::int64_t> clientID;
    std::string name;
};

// A provider with its message for this channel. `name` is always the name of
// the list entry it was fetched for, never a text of the detail answer.
struct OVLTVExtendedDetailTVProvider : OVLTVProvider {
    std::string phone;
    std::optional<std::int64_t> netID;
    std::string affiliate;
    std::string channel;
    std::string heading;
    // The service's verdict; one that begins with "Great news" means the
    // provider carries the channel.
    std::string message;
};

}  // namespace ovl
