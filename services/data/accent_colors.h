#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/color.h"

namespace ovl {

// The accent colours of the theme, one per family of content categories.
ui::Color ovlAccentBlueColor();
ui::Color ovlAccentGreenColor();
ui::Color ovlAccentSilverColor();
ui::Color ovlAccentGoldColor();
ui::Color ovlAccentRedColor();
ui::Color ovlAccentPlumColor();

// The accent colour of a content category, by its name in any letter case;
// nothing for an empty or unknown name.
std::optional<ui::Color> accentColorWithCategoryName(std::string_view categoryName);

}  // namespace ovl
