#pragma once

#include <string>
#include <string_view>

#include "platform/ui/color.h"

namespace ovl {

// The interstitial's category colours.
ui::Color ovlInterstitialRedColor();
ui::Color ovlInterstitialYellowColor();
ui::Color ovlInterstitialBlueColor();
ui::Color ovlInterstitialGreenColor();
ui::Color ovlInterstitialSilverColor();
ui::Color ovlInterstitialPlumColor();
// The near-white of the interstitial's texts.
ui::Color ovlInterstitialTextColor();

// The colour of a content category, by its name in any letter case; blue for
// an empty or unknown name.
ui::Color ovlInterstitialColorWithCategoryName(std::string_view categoryName);

// The name of the package's background picture for a category and a device
// kind: "OVL_background_<colour>", with "_1080" for the television (2).
std::string ovlInterstitialBackgroundImageName(std::string_view categoryName, int idiom);

}  // namespace ovl
