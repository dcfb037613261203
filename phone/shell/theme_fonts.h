/*
 * Declares the theme's fonts as functions without arguments, so a screen asks by the place where a
 * text appears and names no face or size. Each function returns an optional, and a caller has to
 * handle the empty case before using the font. Values can be changed in the definitions without
 * touching the callers.
 */
#pragma once

#include <optional>

#include "platform/ui/font.h"
#include "services/app/gotham_faces.h"
#include "services/app/player_theme.h"

namespace ovl {

// The theme's named fonts, one per role.
std::optional<ui::Font> ovlDefaultViewTitleFont();
std::optional<ui::Font> ovlAppMenuSectionFont();
std::optional<ui::Font> ovlAppMenuItemFont();
std::optional<ui::Font> ovlVideoCollectionViewHeaderFont();
// Large and medium videos have roles of their own. The two duration fonts are equal at present,
// but nothing ties them together, so a view should ask for the role of its own size.
std::optional<ui::Font> ovlLargeVideoTitleFont();
std::optional<ui::Font> ovlLargeVideoDurationFont();
std::optional<ui::Font> ovlLargeVideoDescriptionFont();
std::optional<ui::Font> ovlMediumVideoTitleFont();
std::optional<ui::Font> ovlMediumVideoDurationFont();
std::optional<ui::Font> ovlVideoListTitleFont();
std::optional<ui::Font> ovlVideoListVideoTitleFont();
std::optional<ui::Font> ovlVideoInfoSummaryTitleFont();
std::optional<ui::Font> ovlVideoInfoSummaryDescriptionFont();
// Title and text give the same font at present; as separate roles, either can change without the
// other.
std::optional<ui::Font> ovlVideoInfoDescriptionTitleFont();
std::optional<ui::Font> ovlVideoInfoDescriptionTextFont();
std::optional<ui::Font> ovlVideoInfoCollectionTitleFont();
std::optional<ui::Font> ovlVideoInfoCollectionVideoTitleFont();
std::optional<ui::Font> ovlVideoInfoCollectionDurationFont();
std::optional<ui::Font> ovlFindTitleFont();
// The three find sections do not share one font: the A to Z section is larger than the category
// and schedule sections, so a row height worked out for one may not fit another.
std::optional<ui::Font> ovlFindByAZSectionFont();
std::optional<ui::Font> ovlFindCategorySectionFont();
std::optional<ui::Font> ovlFindByScheduleSectionFont();
std::optional<ui::Font> ovlFindVideoTitleFont();
std::optional<ui::Font> ovlFindVideoSubtitleFont();
std::optional<ui::Font> ovlFindByScheduleTimeFont();
std::optional<ui::Font> ovlFindNoSearchResultsLabelFont();
std::optional<ui::Font> ovlTVProviderTextFieldFont();
std::optional<ui::Font> ovlTVProviderDescriptionFont();
std::optional<ui::Font> ovlShowInfoShowTitleFont();
std::optional<ui::Font> ovlShowInfoGalleryTitleFont();
std::optional<ui::Font> ovlShowInfoGalleryItemCountFont();
std::optional<ui::Font> ovlShowInfoScheduleTitleFont();
std::optional<ui::Font> ovlShowInfoScheduleInstructionsFont();
std::optional<ui::Font> ovlShowInfoScheduleDateTimeFont();
std::optional<ui::Font> ovlArtifactsQuestionCountFont();
std::optional<ui::Font> ovlArtifactsQuestionTextFont();
// A possible answer and a correct answer are separate roles with equal values now; text measured
// with one fits the other just as long as both stay equal.
std::optional<ui::Font> ovlArtifactsPossibleAnswerFont();
std::optional<ui::Font> ovlArtifactsResultFont();
std::optional<ui::Font> ovlArtifactsCorrectAnswerFont();
std::optional<ui::Font> ovlArtifactsCorrectAnswerDescriptionFont();
std::optional<ui::Font> ovlArtifactsCorrectAnswerLinkFont();
std::optional<ui::Font> ovlArtifactsNextQuestionFont();
std::optional<ui::Font> ovlSharingTitleFont();
std::optional<ui::Font> ovlShareButtonsLabelFont();
std::optional<ui::Font> ovlTableOfContentsTitleFont();
std::optional<ui::Font> ovlTableOfContentsMenuItemFont();
std::optional<ui::Font> ovlSearchFont();
std::optional<ui::Font> ovlVideoPlayerSwipeOverlayTitleFont();
std::optional<ui::Font> ovlVideoPlayerSwipeOverlayInstructionsFont();
std::optional<ui::Font> ovlGalleryCaptionFont();
std::optional<ui::Font> ovlAboutTitleFont();
std::optional<ui::Font> ovlAboutTextFont();
std::optional<ui::Font> ovlMoreMenuSectionTitleFont();
// Matches ovlAppMenuItemFont in value but is not derived from it, so a change meant for both menus
// has to be made twice.
std::optional<ui::Font> ovlMoreMenuItemTitleFont();
std::optional<ui::Font> ovlQuickPicksInstructionsFont();
std::optional<ui::Font> ovlQuickPicksLetsGoFont();
std::optional<ui::Font> ovlQuickPicksCountFont();
std::optional<ui::Font> ovlQuickPicksOverlayMessageTitleFont();
std::optional<ui::Font> ovlFavoritesAddedTitleFont();
std::optional<ui::Font> ovlFavoritesAddedButtonFont();
std::optional<ui::Font> ovlHUDLabelFont();

}  // namespace ovl
