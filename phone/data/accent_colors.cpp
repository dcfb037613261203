/*
 * Finds a category's accent colour by comparing its lower-cased name with a fixed list. An empty
 * or unlisted name gives no colour, which leaves the fallback to the caller.
 */
#include "phone/data/accent_colors.h"

#include <string>

#include "phone/data/hex_color.h"

namespace ovl {

namespace {

// Text that does not parse as a colour gives black, so a mistyped constant shows on screen instead
// of failing.
ui::Color hexColor(const char* text) { return gvnColorWithHexString(text).value_or(ui::Color::black()); }

// Folds A to Z and leaves other bytes alone, so UTF-8 sequences survive and the locale plays no
// part.
std::string lowerCased(std::string_view text)
{
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

}  // namespace

ui::Color ovlAccentBlueColor() { return hexColor("#3996BD"); }
ui::Color ovlAccentGreenColor() { return hexColor("#15A666"); }
ui::Color ovlAccentSilverColor() { return hexColor("#828D91"); }
ui::Color ovlAccentGoldColor() { return hexColor("#FDB715"); }
ui::Color ovlAccentRedColor() { return hexColor("#EA2A11"); }
ui::Color ovlAccentPlumColor() { return hexColor("#982C5C"); }

std::optional<ui::Color> accentColorWithCategoryName(std::string_view categoryName)
{
    const std::string name = lowerCased(categoryName);
    if (name.empty()) return std::nullopt;
    // Spaces and the ampersand must match exactly: "Sky & Space" is found, "Sky and Space" is not.
    if (name == "sky & space") return ovlAccentBlueColor();
    if (name == "science & nature") return ovlAccentGreenColor();
    if (name == "history") return ovlAccentSilverColor();
    if (name == "culture") return ovlAccentGoldColor();
    if (name == "featured") return ovlAccentRedColor();
    if (name == "tropical" || name == "playlist") return ovlAccentPlumColor();
    return std::nullopt;
}

}  // namespace ovl
