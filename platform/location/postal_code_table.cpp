/*
 * Loads postal areas from a tab-separated file and finds them by code or by distance. Reading
 * parses each line, drops those that do not fit and sorts the rest by code; the binary search in
 * find depends on that order, while nearest scans the whole list. Both return pointers into the
 * table, or null.
 */
#include "platform/location/postal_code_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"

namespace location {

namespace {

// Gives one field more than there are tabs and keeps empty ones: "a\t\tb" becomes "a", "" and "b".
// The views point into `line` and must not outlive it.
std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<double> parseNumber(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<Placemark> parseLine(std::string_view line)
{
    auto fields = splitTabs(line);
    // A place without a code is refused, so sorting and searching can dereference postalCode
    // unchecked.
    if (fields.size() != 6 || fields[0].empty()) return std::nullopt;
    auto latitude = parseNumber(fields[1]);
    auto longitude = parseNumber(fields[2]);
    if (!latitude || !longitude) return std::nullopt;
    // The columns are code, latitude, longitude, locality, administrative area and country, so the
    // country moves ahead of the names here.
    return Placemark{std::string(fields[0]), std::string(fields[5]), std::string(fields[3]), std::string(fields[4]),
                     Location{{*latitude, *longitude}}};
}

// Treats the surface as flat, shrinking longitude by the cosine of the mean latitude. At latitude
// 60 one degree of longitude counts about 56 km, one of latitude about 111 km. This suits short
// distances.
double kilometresBetween(const Coordinate& a, const Coordinate& b)
{
    constexpr double radians = std::numbers::pi / 180;
    double x = (b.longitude - a.longitude) * radians * std::cos((a.latitude + b.latitude) / 2 * radians);
    double y = (b.latitude - a.latitude) * radians;
    return std::sqrt(x * x + y * y) * 6371.0;
}

}  // namespace

PostalCodeTable PostalCodeTable::read(const std::filesystem::path& file)
{
    PostalCodeTable table;
    std::ifstream in(file);
    std::string line;
    // A file that cannot be opened yields no lines and hence an empty table, not an error.
    while (std::getline(in, line)) {
        if (auto place = parseLine(line)) table.places_.push_back(std::move(*place));
    }
    // Stable, so places with the same code keep their file order and find returns the first.
    std::stable_sort(table.places_.begin(), table.places_.end(),
                     [](const Placemark& a, const Placemark& b) { return *a.postalCode < *b.postalCode; });
    return table;
}

const PostalCodeTable& PostalCodeTable::shipped()
{
    // Read once, on first use; an empty result is logged and kept, with no second attempt.
    static const PostalCodeTable table = [] {
        auto file = foundation::resourceDirectory() / "geocoding" / "postal-codes.tsv";
        auto read = PostalCodeTable::read(file);
        if (read.size() == 0) foundation::log("Geocoding: no postal codes read from " + file.string());
        return read;
    }();
    return table;
}

const Placemark* PostalCodeTable::find(std::string_view code) const
{
    // Finds the first code not less than the key, which still has to be compared for equality.
    // Matching is case-sensitive.
    auto it = std::lower_bound(places_.begin(), places_.end(), code,
                               [](const Placemark& place, std::string_view key) { return *place.postalCode < key; });
    return it != places_.end() && *it->postalCode == code ? &*it : nullptr;
}

const Placemark* PostalCodeTable::nearest(const Coordinate& coordinate, double maxKilometres) const
{
    const Placemark* best = nullptr;
    double bestDistance = maxKilometres;
    for (const auto& place : places_) {
        double distance = kilometresBetween(coordinate, place.location.coordinate);
        // The second condition admits a place exactly at the limit. With a limit of 50 and
        // distances 50, 30 and 30, the first is taken, the second replaces it and the third, a
        // tie, does not.
        if (distance < bestDistance || (!best && distance == bestDistance)) {
            best = &place;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace location
