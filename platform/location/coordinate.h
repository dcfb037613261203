#pragma once

namespace location {

// Degrees, WGS 84.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
};

// A position the device reported.
struct Location {
    Coordinate coordinate;
};

}  // namespace location
