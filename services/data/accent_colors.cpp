/*
 * Picks an accent colour from a fixed palette by comparing the whole lower-cased category name
 * with the known ones. An unknown name gives no colour, which leaves the fallback to the caller.
 */
#include "services/data/accent_colors.h"

#include <string>

#include "services/data/hex_color.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

namespace {

// Black stands in for a text that does not parse, so the palette functions can return a plain
// colour.
ui::Color hexColor(const char* text) { return gvnColorWithHexString(text).value_or(ui::Color::black()); }

}  // namespace

ui::Color ovlAccentBlueColor() { return hexColor("#3996BD"); }
ui::Color ovlAccentGreenColor() { return hexColor("#15A666"); }
ui::Color ovlAccentSilverColor() { return hexColor("#828D91"); }
ui::Color ovlAccentGoldColor() { return hexColor("#FDB715"); }
ui::Color ovlAccentRedColor() { return hexColor("#EA2A11"); }
ui::Color ovlAccentPlumColor() { return hexColor("#982C5C"); }

std::optional<ui::Color> accentColorWithCategoryName(std::string_view categoryName)
{
    // The literals below must stay in lower case to match: "Sky & Space" arrives here as "sky &
    // space".
    const std::string name = foundation::lowercased(categoryName);
    if (name.empty()) return std::nullopt;
    if (name == "sky & space") return ovlAccentBlueColor();
    if (name == "science & nature") return ovlAccentGreenColor();
    if (name == "history") return ovlAccentSilverColor();
    if (name == "culture") return ovlAccentGoldColor();
    if (name == "featured") return ovlAccentRedColor();
    if (name == "tropical" || name == "playlist") return ovlAccentPlumColor();
    return std::nullopt;
}

}  // namespace ovl
