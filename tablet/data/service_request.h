#pragma once

#include <string>

#include "lmcode/source/url.h"

namespace OVL::Data {

// Seconds a request of the tablet data may take in all.
inline constexpr float serviceRequestTimeout = 20.0f;

// A request to the channel's services: "Accept: application/JSON", the
// server login while it is switched on (the URL loader hands it only to the
// configured service host), http and https only.
lm::URL serviceRequest(const std::string& address);

}  // namespace OVL::Data
