#pragma once

#include "platform/foundation/date_formatter.h"

namespace ovl {

// The four shared date formatters of the phone data layer, each made once
// (safely when first asked from two threads). Feed starts are read with the
// POSIX locale so that the device's locale never changes what a feed means.
const foundation::DateFormatter& ovlAPIDateFormatter();          // "yyyyMMddHHmmssZZZ", device zone
const foundation::DateFormatter& ovlAPIScheduleDateFormatter();  // "yyyyMMddHHmmssZ", device zone
const foundation::DateFormatter& ovlPresentationDateFormatter(); // "EEE. MMM d", US Eastern
const foundation::DateFormatter& ovlPresentationTimeFormatter(); // "h:mma", US Eastern

}  // namespace ovl
