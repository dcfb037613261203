/*
 * Maps a content category name to the interstitial's colour and background picture. Both lookups
 * go through rowForCategory and its one table, so the colour and picture of a category stay in
 * step, and a new category needs just a row unless it brings a new colour. Names that match no row
 * share the blue default row.
 */
#include "services/playback/interstitial_colors.h"

#include "services/data/hex_color.h"
#include "services/playback/interstitial_configuration.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

namespace {

enum class CategoryColor { Red, Yellow, Blue, Green, Silver, Plum };

struct CategoryRow {
    const char* category;
    CategoryColor color;
    const char* background;
};

// Looked up in this order with the lower-cased name; the first match wins.
constexpr CategoryRow kCategoryRows[] = {
    {"sky & space", CategoryColor::Blue, "OVL_background_blue"},
    {"science & nature", CategoryColor::Green, "OVL_background_green"},
    {"history", CategoryColor::Silver, "OVL_background_silver"},
    {"culture", CategoryColor::Yellow, "OVL_background_yellow"},
    {"featured", CategoryColor::Red, "OVL_background_red"},
    {"tropical", CategoryColor::Plum, "OVL_background_plum"},
    {"playlist", CategoryColor::Plum, "OVL_background_plum"},
};
constexpr CategoryRow kDefaultRow{"", CategoryColor::Blue, "OVL_background_blue"};

// Only letter case is evened out; the rest must match exactly. "History" finds the silver row, but
// "history" with a trailing space gets the default. The returned reference points at a constant
// with static storage, so it stays valid.
const CategoryRow& rowForCategory(std::string_view name)
{
    const std::string lower = foundation::lowercased(name);
    for (const auto& row : kCategoryRows)
        if (lower == row.category) return row;
    return kDefaultRow;
}

// The parse result is dereferenced without a check, so the text must be a colour the parser
// accepts.
ui::Color fromHex(const char* text) { return *gvnColorWithHexString(text); }

}  // namespace

ui::Color ovlInterstitialRedColor() { return fromHex("#C52726"); }
ui::Color ovlInterstitialYellowColor() { return fromHex("#DFAB24"); }
ui::Color ovlInterstitialBlueColor() { return fromHex("#2D7594"); }
ui::Color ovlInterstitialGreenColor() { return fromHex("#1C924D"); }
ui::Color ovlInterstitialSilverColor() { return fromHex("#6C797E"); }
ui::Color ovlInterstitialPlumColor() { return fromHex("#67203F"); }
ui::Color ovlInterstitialTextColor() { return ui::Color::rgba(237 / 255.0, 239 / 255.0, 239 / 255.0, 1); }

ui::Color ovlInterstitialColorWithCategoryName(std::string_view categoryName)
{
    switch (rowForCategory(categoryName).color) {
    case CategoryColor::Red: return ovlInterstitialRedColor();
    case CategoryColor::Yellow: return ovlInterstitialYellowColor();
    case CategoryColor::Green: return ovlInterstitialGreenColor();
    case CategoryColor::Silver: return ovlInterstitialSilverColor();
    case CategoryColor::Plum: return ovlInterstitialPlumColor();
    // Blue leaves the switch for the final return, which also gives the function a value on every
    // path.
    case CategoryColor::Blue: break;
    }
    return ovlInterstitialBlueColor();
}

std::string ovlInterstitialBackgroundImageName(std::string_view categoryName, int idiom)
{
    std::string name = rowForCategory(categoryName).background;
    // For example, "History" with idiom 2 gives "OVL_background_silver_1080", and with 0 or 1
    // plain "OVL_background_silver".
    if (idiom == OVLIdiomTV) name += "_1080";
    return name;
}

}  // namespace ovl
