#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/date.h"

namespace ovl {

// A queue entry's date as the merge of the synced queues counts it, in
// milliseconds since 1970; nothing for a date no count of milliseconds
// holds (not finite, or some 290 million years away).
std::optional<std::int64_t> millisecondsOf(const foundation::Date& date);
foundation::Date dateOfMilliseconds(std::int64_t milliseconds);

}  // namespace ovl
