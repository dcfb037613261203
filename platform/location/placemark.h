#pragma once

#include <optional>
#include <string>

#include "platform/location/coordinate.h"

namespace location {

// A place the geocoder found. A place far from any known postal area (at
// sea, abroad) has no postal code and no country.
struct Placemark {
    std::optional<std::string> postalCode;
    std::string isoCountryCode;
    std::string locality;
    std::string administrativeArea;
    Location location;
};

}  // namespace location
