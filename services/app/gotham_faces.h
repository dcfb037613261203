#pragma once

#include <optional>

#include "platform/ui/font.h"

namespace ovl {

// The channel's three faces. A face missing from the application package
// gives no font: the theme never substitutes another face.
std::optional<ui::Font> ovlGothamBookWithSize(double size);
std::optional<ui::Font> ovlGothamLightWithSize(double size);
std::optional<ui::Font> ovlGothamMediumWithSize(double size);

}  // namespace ovl
