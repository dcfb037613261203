/*
 * Holds the finder's decisions as functions of their arguments alone, with no stored state: which
 * ZIP code a place yields, what a provider's message means, and whether a form may go out and with
 * which comments.
 */
#include "services/providers/provider_finder_rules.h"

#include <algorithm>

#include "services/providers/tv_provider_api.h"

namespace ovl::provider_finder {

bool isZipCode(std::string_view text)
{
    // Comparing with '0' and '9' directly keeps the test independent of the locale.
    return text.size() == 5 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> zipCodeOfPlace(const FoundPlace& place, const std::optional<std::string>& typed)
{
    // The postal code must be known to exist before it is read; "12345-6789" fails the five-digit
    // test.
    if (!place.postalCode || !isZipCode(*place.postalCode) || place.isoCountryCode != "US") return std::nullopt;
    if (typed && *typed != *place.postalCode) return std::nullopt;
    return place.postalCode;
}

bool carriesChannel(const OVLTVExtendedDetailTVProvider& provider) { return provider.message.starts_with("Great news"); }

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

std::optional<std::string> requestFormError(std::string_view firstName, std::string_view lastName,
                                            const std::string& email)
{
    if (isBlank(firstName)) return "Please enter a first name.";
    if (isBlank(lastName)) return "Please enter a last name.";
    // Blankness is tested before the pattern, so an empty field gets its own message.
    if (isBlank(email)) return "Please enter an email address.";
    if (!OVLTVProviderAPI::isValidEmail(email)) return "Please enter a valid email address.";
    return std::nullopt;
}

std::string commentsToSend(const std::string& comments)
{
    // The match is exact: "Comments" is sent as empty text, "comments" as typed.
    return comments == kCommentsPlaceholder ? std::string() : comments;
}

}  // namespace ovl::provider_finder
