#pragma once

#include <optional>
#include <string>

namespace sdk {

// The telephony network information: the cellular radio access technology
// in use. This system has no cellular radio, so there is none.
inline std::optional<std::string> currentRadioAccessTechnology() { return std::nullopt; }

}  // namespace sdk
