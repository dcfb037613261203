#pragma once

#include <string>

namespace net {

// The platform's short lower-case text for an HTTP status code ("not found"
// for 404); a text for the status class when the code is not a known one.
std::string localizedStringForStatusCode(long statusCode);

}  // namespace net
