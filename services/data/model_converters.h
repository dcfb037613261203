#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"
#include "platform/foundation/value.h"

namespace ovl {

// The shared converters of the key mapping. Feed numbers and dates are read
// with the POSIX locale whatever the device's locale is, so a feed reads the
// same on every device.

// A decimal number filling the whole text ("12", "-4.5"); nothing for text
// that is not one ("12abc", ""). Integers stay integers.
std::optional<foundation::Value> gvn_numberFromString(std::string_view text);

// The plain decimal text of a number: 42 gives "42", 4.5 gives "4.5".
std::string gvn_stringFromNumber(const foundation::Value& number);

// ISO 8601 backward: "2016-03-01T20:00:00Z", "...+0100", "...+01:00", with
// optional ".SSS" before the zone. Nothing for empty or unreadable text.
std::optional<foundation::Date> gvn_dateFromString(std::string_view text);

// ISO 8601 forward in the device's time zone: "yyyy-MM-dd'T'HH:mm:ssZ"
// (the offset as a sign and four digits).
std::string gvn_stringFromDate(foundation::Date date);

}  // namespace ovl
