#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/url.h"

namespace ovl {

// The application's own URL scheme.
inline constexpr const char* kOVLURLScheme = "vodudozevivovorara";

// The parameters of an application URL's query, as the select, favorite and
// userDefaults hosts read them: pieces split at "&", the key before the
// first "=" and the value everything after it (a value may hold "="), both
// percent-decoded; a piece without "=" maps its text to itself. A value that
// does not decode is nothing; a key that does not decode is dropped. A later
// key replaces an earlier one.
std::map<std::string, std::optional<std::string>> ovl_queryParameters(const std::string& query);

// Parses a content-selection URL
// ("vodudozevivovorara://select?contentType=%@&contentID=%@&source=%@", and
// the "favorite" and "userDefaults" hosts that share its query). Host,
// content type and source are filled whenever the three keys are present,
// also when the content ID then fails. Errors (domain: bundle identifier +
// ".DeepLinkParser"): 100 "Invalid input URL" (no URL or a key missing), 101
// "Invalid ContentID [%@] in URL %@" (not all decimal digits). Every out
// parameter may be null.
bool ovl_parseDeepLinkURL(const std::optional<foundation::Url>& url, std::string* host, std::string* contentType,
                          std::optional<std::int64_t>* contentID, std::string* source, foundation::Error* error);

// Parses a public sharing URL of the channel's site ("/videos/name/789",
// "/shows/name/123" is a series, "/shows/series/name/456" a show, "/series/name/1").
// Errors (bundle identifier + ".SharingURLParser"): 100 "Invalid input URL"
// (fewer than four path components), 101 "Invalid ContentType [%@] in URL %@",
// 102 "Invalid ContentID [%@] in URL %@".
bool ovl_parseSharingURL(const std::optional<foundation::Url>& url, std::string* host, std::string* contentType,
                         std::optional<std::int64_t>* contentID, foundation::Error* error);

// The content-selection URL for a sharing URL, or nothing when it does not parse.
std::optional<foundation::Url> ovl_parseIntoDeepLinkFromSharingURL(const std::optional<foundation::Url>& url,
                                                                   const std::string& source);

}  // namespace ovl
