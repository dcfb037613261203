#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/location/placemark.h"
#include "platform/location/postal_code_table.h"

namespace location {

inline constexpr std::int64_t kGeocodeErrorFoundNoResult = 8;

// Forward and reverse geocoding from a table of postal codes (the shipped
// one by default). The completion runs on a later pass of the main loop,
// with the places found or an error in kCLErrorDomain.
class Geocoder {
public:
    using Completion = std::function<void(const std::vector<Placemark>&, const std::optional<foundation::Error>&)>;

    explicit Geocoder(const PostalCodeTable& table = PostalCodeTable::shipped()) : table_(table) {}

    // An address text: a postal code as the table holds it, a ZIP+4 code
    // ("12345-6789", the place of its first five digits) or a full Canadian
    // postal code ("K1A 0B1", the place of its area, the first three
    // characters); letter case and surrounding blanks do not matter.
    void geocodeAddressString(const std::string& address, Completion completion) const;
    // The place of the nearest postal area within 50 km; farther away a place
    // without postal code or country at the location itself.
    void reverseGeocodeLocation(const Location& location, Completion completion) const;

private:
    const PostalCodeTable& table_;
};

}  // namespace location
