#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/color.h"

namespace ovl {

// An opaque colour from hexadecimal text: "#FDB715", "0xFDB715", "FDB715".
// Bits above the six low digits are ignored; fewer digits read as if padded
// with leading zeros. Nothing when no hexadecimal digit can be read.
std::optional<ui::Color> gvnColorWithHexString(std::string_view text);

}  // namespace ovl
