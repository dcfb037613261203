/*
 * Turns colour roles into values: a role reads a hex text through hexColor, uses a fixed white or
 * black, or calls another role's function. Where one role calls another, a change to the second
 * carries over to the first. Roles that merely repeat the same hex text, such as #999999, are not
 * linked and have to be changed one by one. The functions keep no state, so they can be called in
 * any order.
 */
#include "phone/shell/theme_colors.h"

#include "services/data/hex_color.h"

namespace ovl {

namespace {

// The palette's texts are constants, so reading them cannot fail.
ui::Color hexColor(const char* text) { return gvnColorWithHexString(text).value_or(ui::Color::black()); }

}  // namespace

// The channels are fractions of 1, so 26 / 255.0 is about 0.102. The divisor has to stay a
// floating-point number, as 26 / 255 in integers would give 0.
ui::Color ovlBaseBlackColor() { return ui::Color::rgba(26 / 255.0, 26 / 255.0, 26 / 255.0, 1.0); }
// Shares #181818 with the dark overlay below; the two differ in opacity alone, 0.9 against 0.97.
ui::Color ovlOverlayDefaultColor() { return hexColor("#181818").withAlpha(0.9); }
ui::Color ovlOverlayDarkColor() { return hexColor("#181818").withAlpha(0.97); }
ui::Color ovlTitleColor() { return ui::Color::whiteColor(); }
ui::Color ovlDescriptionColor() { return hexColor("#999999"); }
ui::Color ovlTableCellSelectedBackgroundColor() { return hexColor("#222222"); }
ui::Color ovlAppMenuSectionColor() { return ui::Color::whiteColor(); }
ui::Color ovlAppMenuItemTextColor() { return hexColor("#858585"); }
// Derived from the enabled text colour, so changing that one changes this one too, at 0.4 alpha.
ui::Color ovlAppMenuItemDisabledTextColor() { return ovlAppMenuItemTextColor().withAlpha(0.4); }
// Follows the general menu's selected colour, #FDB715, which is defined further down; the
// declaration in the header makes the call possible here.
ui::Color ovlAppMenuItemSelectedTextColor() { return ovlMenuItemSelectedTextColor(); }
ui::Color ovlAppMenuItemSelectedBackgroundColor() { return ovlTableCellSelectedBackgroundColor(); }
ui::Color ovlAppMenuSideBorderColor() { return hexColor("#0C0C0C"); }
ui::Color ovlSlidingViewTopViewOverlayColor() { return ui::Color::black().withAlpha(0.4); }
ui::Color ovlShowInfoScheduleDateTimeColor() { return hexColor("#CCCCCC"); }
ui::Color ovlFindByAZSectionIndexColor() { return hexColor("#666666"); }
ui::Color ovlSearchPlacholderTextColor() { return hexColor("#7A7A7A"); }
ui::Color ovlSearchTextColor() { return hexColor("#3996BD"); }
ui::Color ovlTableOfContentsMenuTitleTextColorCollapsed() { return hexColor("#3996BD"); }
ui::Color ovlTableOfContentsMenuTitleTextColorExpanded() { return hexColor("#858585"); }
ui::Color ovlTableOfContentsMenuBackgroundColor() { return hexColor("#131313").withAlpha(0.9); }
ui::Color ovlMenuTitleTextColor() { return hexColor("#FDB715"); }
ui::Color ovlMenuItemTextColor() { return ui::Color::whiteColor(); }
ui::Color ovlMenuItemSelectedTextColor() { return hexColor("#FDB715"); }
ui::Color ovlMoreMenuItemTextColor() { return hexColor("#6E6E6E"); }
ui::Color ovlQuickPicksInstructionsTextColor() { return hexColor("#999999"); }
ui::Color ovlQuickPicksCountTextColor() { return hexColor("#FDB715"); }
ui::Color ovlSunLogoWhiteColor() { return ui::Color::whiteColor(); }
// Close to the menu yellow #FDB715 but a different value, so the two are not interchangeable.
ui::Color ovlSunLogoYellowColor() { return hexColor("#FCB823"); }
// Hex 1A is 26, the same channel value as in ovlBaseBlackColor, here at 0.75 alpha.
ui::Color ovlTVProviderOverlayViewBackgroundColor() { return hexColor("#1A1A1A").withAlpha(0.75); }
ui::Color ovlTVProviderPlaceholderTextColor() { return hexColor("#999999"); }
ui::Color ovlTVProviderNormalTextColor() { return hexColor("#1A1A1A"); }
ui::Color ovlTVProviderLinkTextColor() { return hexColor("#FDB715"); }
ui::Color ovlTVProviderDescriptionColor() { return ui::Color::whiteColor(); }
ui::Color ovlArtifactsAnswersTableViewSeparatorColor() { return hexColor("#2D2D2D"); }
ui::Color ovlArtifactsAnswersNormalButtonColor() { return ui::Color::whiteColor(); }
ui::Color ovlArtifactsAnswersSelectedButtonColor() { return ovlMenuItemSelectedTextColor(); }
ui::Color ovlVideoInfoCollectionVideoTitleColor() { return hexColor("#666666"); }
ui::Color ovlTruncationTokenTextColor() { return hexColor("#595959"); }

}  // namespace ovl
