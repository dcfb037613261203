#pragma once

#include <string>

#include "platform/foundation/error.h"

namespace ovl {

// The text a player's failure alert shows: the error's description, failure
// reason and recovery suggestion, empty ones skipped, joined by ". " where the
// text so far does not end in a full stop; a suggestion is followed by ". "
// when it does not end in one.
std::string playbackFailureText(const std::string& description, const std::string& failureReason,
                                const std::string& recoverySuggestion);
// The same from the error and its user info's failure reason and recovery suggestion.
std::string playbackFailureText(const foundation::Error& error);

}  // namespace ovl
