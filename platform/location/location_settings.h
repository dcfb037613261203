#pragma once

#include <optional>
#include <string_view>

#include "platform/location/coordinate.h"

namespace location {

enum class AuthorizationStatus { NotDetermined, Restricted, Denied, AuthorizedWhenInUse };

// What the location stand-in reports, process-wide, main thread only: the
// device's position (none: the device cannot locate itself), whether the
// location services are on, this application's permission, and how the
// viewer answers the permission prompt while it is not determined.
struct LocationSettings {
    std::optional<Coordinate> position;
    bool servicesEnabled = true;
    AuthorizationStatus authorization = AuthorizationStatus::NotDetermined;
    bool grantsPermission = true;

    static LocationSettings& shared();
    // Back to the defaults: no position, services on, not determined.
    static void resetShared();
};

// "LAT,LON" in decimal degrees (latitude −90…90, longitude −180…180);
// nothing for any other text.
std::optional<Coordinate> parseCoordinate(std::string_view text);

}  // namespace location
