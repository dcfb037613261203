#pragma once

#include <string_view>

#include "platform/ui/image.h"

namespace ovl {

// The casting pictures of the package (drawn by tools/artwork), as template
// images (their alpha takes the tint): "cast_off", "cast_on", the
// connecting frames "cast_on0", "cast_on1", "cast_on2", and the picker's
// "mobile_phone" and "tablet". Each is read once; null for any other name.
ui::ImageRef castArtworkImage(std::string_view name);

}  // namespace ovl
