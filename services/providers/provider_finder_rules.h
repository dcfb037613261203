#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/providers/tv_provider.h"

namespace ovl::provider_finder {

// The placeholder the request form's comment view shows while empty.
inline constexpr const char* kCommentsPlaceholder = "Comments";

// A place the geocoder found: its postal code (none when it has none) and
// its ISO country code.
struct FoundPlace {
    std::optional<std::string> postalCode;
    std::string isoCountryCode;
};

// Five ASCII digits, nothing else.
bool isZipCode(std::string_view text);

// The ZIP code a found place gives the finder: only a US place with a
// five-digit postal code counts, and for a typed ZIP code only the place
// whose postal code is that text.
std::optional<std::string> zipCodeOfPlace(const FoundPlace& place, const std::optional<std::string>& typed);

// True exactly when the provider's message begins with "Great news"
// (case-sensitive).
bool carriesChannel(const OVLTVExtendedDetailTVProvider& provider);

// Nothing or only white space and line ends.
bool isBlank(std::string_view text);

// The first failing check of the request form, in order: first name, last
// name, e-mail address present, e-mail address valid. Nothing when the form
// may be sent; the comments are not checked.
std::optional<std::string> requestFormError(std::string_view firstName, std::string_view lastName,
                                            const std::string& email);

// What goes to the service as the comments: the placeholder is no comment.
std::string commentsToSend(const std::string& comments);

}  // namespace ovl::provider_finder
