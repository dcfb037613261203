#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/location/placemark.h"

namespace location {

// The shipped table of postal codes with their centre points
// (resources/geocoding/postal-codes.tsv, one line a code: code, latitude,
// longitude, city, state, ISO country code). Lines that cannot be read are
// skipped.
class PostalCodeTable {
public:
    static PostalCodeTable read(const std::filesystem::path& file);
    // The package's table, read on first use; empty when it is missing.
    static const PostalCodeTable& shipped();

    std::size_t size() const { return places_.size(); }
    const Placemark* find(std::string_view code) const;
    // The place whose centre is nearest, when it lies within maxKilometres;
    // of places sharing a centre, the lowest code.
    const Placemark* nearest(const Coordinate& coordinate, double maxKilometres) const;

private:
    std::vector<Placemark> places_;  // sorted by postal code
};

}  // namespace location
