/*
 * Holds the process-wide location settings and parses coordinates typed as text.
 */
#include "platform/location/location_settings.h"

#include <charconv>
#include <string>

namespace location {

LocationSettings& LocationSettings::shared()
{
    static LocationSettings settings;
    return settings;
}

// Assigns into the same object, so references obtained from shared() stay valid and see the
// defaults.
void LocationSettings::resetShared() { shared() = LocationSettings{}; }

namespace {

std::optional<double> parseDegrees(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12x" stops at the x and is refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Coordinate> parseCoordinate(std::string_view text)
{
    // Splits at the first comma. In "1,2,3" the second part is "2,3", which does not parse as one
    // number, so the text is refused.
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto latitude = parseDegrees(text.substr(0, comma));
    auto longitude = parseDegrees(text.substr(comma + 1));
    if (!latitude || !longitude) return std::nullopt;
    // The limits themselves are valid: 90 passes, 90.5 does not.
    if (*latitude < -90 || *latitude > 90 || *longitude < -180 || *longitude > 180) return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

}  // namespace location
