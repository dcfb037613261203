/*
 * Looks places up in the postal code table during the call, then hands the result to the
 * completion through the main queue. Forward lookup cleans the text and reduces it to a table
 * code; reverse lookup searches by distance. An empty list of places is what becomes the error.
 */
#include "platform/location/geocoder.h"

#include <cctype>

#include "platform/foundation/main_queue.h"
#include "platform/location/location_manager.h"

namespace location {

namespace {

constexpr double kReverseGeocodingReachKilometres = 50;

// Blanks inside the text stay, as tableCode relies on their position. Text of blanks alone gives
// an empty string, which the caller does not look up.
std::string normalisedAddress(const std::string& address)
{
    std::string text;
    for (unsigned char c : address) text += static_cast<char>(std::toupper(c));
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool allDigits(std::string_view text)
{
    for (unsigned char c : text) {
        if (!std::isdigit(c)) return false;
    }
    return !text.empty();
}

// The table's code an address names: itself, the five digits of a ZIP+4
// code, or the area of a full Canadian postal code.
std::string tableCode(const std::string& address)
{
    // "12345-6789" has 10 characters with the dash at index 5, giving "12345".
    if (address.size() == 10 && address[5] == '-' && allDigits(address.substr(0, 5)) && allDigits(address.substr(6)))
        return address.substr(0, 5);
    // Only the length and the blank are checked: "K1A 0B1" gives "K1A".
    if (address.size() == 7 && address[3] == ' ') return address.substr(0, 3);
    return address;
}

void complete(Geocoder::Completion completion, std::vector<Placemark> places)
{
    // The closure owns the completion and the places and does not refer to the geocoder, which may
    // be gone when it runs.
    foundation::MainQueue::async([completion = std::move(completion), places = std::move(places)] {
        if (!completion) return;
        if (places.empty())
            completion({}, foundation::Error(kLocationErrorDomain, kGeocodeErrorFoundNoResult));
        else
            completion(places, std::nullopt);
    });
}

}  // namespace

void Geocoder::geocodeAddressString(const std::string& address, Completion completion) const
{
    std::vector<Placemark> places;
    auto code = normalisedAddress(address);
    if (!code.empty()) {
        if (const auto* place = table_.find(tableCode(code))) places.push_back(*place);
    }
    complete(std::move(completion), std::move(places));
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion) const
{
    const auto* place = table_.nearest(location.coordinate, kReverseGeocodingReachKilometres);
    // The list holds one place in both cases, so reverse geocoding never reports the not-found
    // error.
    complete(std::move(completion), {place ? *place : Placemark{std::nullopt, {}, {}, {}, location}});
}

}  // namespace location
