#pragma once

#include "services/data/accent_colors.h"
#include "platform/ui/color.h"
#include "services/app/player_theme.h"

namespace ovl {

// The theme's named colours: screens ask for a colour by its role and never
// build one themselves. Each call makes a new colour. The accent colours and
// the category lookup live with the catalogue (accent_colors.h), whose video
// model derives its colour from them.
ui::Color ovlBaseBlackColor();
ui::Color ovlOverlayDefaultColor();
ui::Color ovlOverlayDarkColor();
ui::Color ovlTitleColor();
ui::Color ovlDescriptionColor();
ui::Color ovlTableCellSelectedBackgroundColor();
ui::Color ovlAppMenuSectionColor();
ui::Color ovlAppMenuItemTextColor();
ui::Color ovlAppMenuItemDisabledTextColor();
ui::Color ovlAppMenuItemSelectedTextColor();
ui::Color ovlAppMenuItemSelectedBackgroundColor();
ui::Color ovlAppMenuSideBorderColor();
ui::Color ovlSlidingViewTopViewOverlayColor();
ui::Color ovlShowInfoScheduleDateTimeColor();
ui::Color ovlFindByAZSectionIndexColor();
ui::Color ovlSearchPlacholderTextColor();
ui::Color ovlSearchTextColor();
ui::Color ovlTableOfContentsMenuTitleTextColorCollapsed();
ui::Color ovlTableOfContentsMenuTitleTextColorExpanded();
ui::Color ovlTableOfContentsMenuBackgroundColor();
ui::Color ovlMenuTitleTextColor();
ui::Color ovlMenuItemTextColor();
ui::Color ovlMenuItemSelectedTextColor();
ui::Color ovlMoreMenuItemTextColor();
ui::Color ovlQuickPicksInstructionsTextColor();
ui::Color ovlQuickPicksCountTextColor();
ui::Color ovlSunLogoWhiteColor();
ui::Color ovlSunLogoYellowColor();
ui::Color ovlTVProviderOverlayViewBackgroundColor();
ui::Color ovlTVProviderPlaceholderTextColor();
ui::Color ovlTVProviderNormalTextColor();
ui::Color ovlTVProviderLinkTextColor();
ui::Color ovlTVProviderDescriptionColor();
ui::Color ovlArtifactsAnswersTableViewSeparatorColor();
ui::Color ovlArtifactsAnswersNormalButtonColor();
ui::Color ovlArtifactsAnswersSelectedButtonColor();
ui::Color ovlVideoInfoCollectionVideoTitleColor();
ui::Color ovlTruncationTokenTextColor();

}  // namespace ovl
