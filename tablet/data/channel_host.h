#pragma once

#include <string>

namespace OVL {
namespace Data {
class Store;
}

// Scheme, host and port of the channel's web service: those of the feed
// dictionary a developer set in the feed settings, else the package's
// "OVLChannelWebHost" (the demo service's address in the shipped package).
std::string channelWebHost();

// Points the store's feed dictionary, the catalogue's image base and the
// URL loader's login host at the channel's web service.
void useChannelWebHost(Data::Store& store);

}  // namespace OVL
