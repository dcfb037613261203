/*
 * Binds each font role to one Gotham weight (Light, Book or Medium) and one size, by a single call
 * to the matching face helper. The helper's optional is handed on unchanged, so an empty result
 * reaches the caller and no substitute font is chosen here. Roles with equal values are not
 * linked: a size shared by several screens has to be changed in each of their functions. Nothing
 * is cached here, so each call asks the helper again.
 */
#include "phone/shell/theme_fonts.h"

namespace ovl {


// Light 26 is the largest size here and is shared by four title roles: this one, the video
// collection header, the video list title and the find title. Change them together to keep those
// headings alike.
std::optional<ui::Font> ovlDefaultViewTitleFont() { return ovlGothamLightWithSize(26); }
// The menu's section and item differ in both weight and size: Book 18 against Medium 15.
std::optional<ui::Font> ovlAppMenuSectionFont() { return ovlGothamBookWithSize(18); }
std::optional<ui::Font> ovlAppMenuItemFont() { return ovlGothamMediumWithSize(15); }
std::optional<ui::Font> ovlVideoCollectionViewHeaderFont() { return ovlGothamLightWithSize(26); }
// The large video roles are all Light and are told apart by size alone: 23 for the title, 16 for
// the description, 14 for the duration.
std::optional<ui::Font> ovlLargeVideoTitleFont() { return ovlGothamLightWithSize(23); }
std::optional<ui::Font> ovlLargeVideoDurationFont() { return ovlGothamLightWithSize(14); }
std::optional<ui::Font> ovlLargeVideoDescriptionFont() { return ovlGothamLightWithSize(16); }
// The medium title changes weight as well as size against the large one, from Light 23 to Book 16,
// while the duration stays at Light 14 in both.
std::optional<ui::Font> ovlMediumVideoTitleFont() { return ovlGothamBookWithSize(16); }
std::optional<ui::Font> ovlMediumVideoDurationFont() { return ovlGothamLightWithSize(14); }
std::optional<ui::Font> ovlVideoListTitleFont() { return ovlGothamLightWithSize(26); }
std::optional<ui::Font> ovlVideoListVideoTitleFont() { return ovlGothamLightWithSize(15); }
std::optional<ui::Font> ovlVideoInfoSummaryTitleFont() { return ovlGothamLightWithSize(20); }
// The summary description, the description title and the description text are all Book 16, so the
// font alone does not set that title apart from its text.
std::optional<ui::Font> ovlVideoInfoSummaryDescriptionFont() { return ovlGothamBookWithSize(16); }
std::optional<ui::Font> ovlVideoInfoDescriptionTitleFont() { return ovlGothamBookWithSize(16); }
std::optional<ui::Font> ovlVideoInfoDescriptionTextFont() { return ovlGothamBookWithSize(16); }
std::optional<ui::Font> ovlVideoInfoCollectionTitleFont() { return ovlGothamLightWithSize(15); }
// Title and duration in the collection share Book 14, so they have the same line height when both
// fonts are found.
std::optional<ui::Font> ovlVideoInfoCollectionVideoTitleFont() { return ovlGothamBookWithSize(14); }
std::optional<ui::Font> ovlVideoInfoCollectionDurationFont() { return ovlGothamBookWithSize(14); }
std::optional<ui::Font> ovlFindTitleFont() { return ovlGothamLightWithSize(26); }
std::optional<ui::Font> ovlFindByAZSectionFont() { return ovlGothamLightWithSize(23); }
std::optional<ui::Font> ovlFindCategorySectionFont() { return ovlGothamLightWithSize(15); }
std::optional<ui::Font> ovlFindByScheduleSectionFont() { return ovlGothamLightWithSize(15); }
std::optional<ui::Font> ovlFindVideoTitleFont() { return ovlGothamBookWithSize(16); }
// At 13 this is the smallest size in the theme; it sits three below the title above it, which has
// the same Book weight.
std::optional<ui::Font> ovlFindVideoSubtitleFont() { return ovlGothamBookWithSize(13); }
// Medium at the size of ovlFindVideoTitleFont, so a time stands out from a title by weight and not
// by size.
std::optional<ui::Font> ovlFindByScheduleTimeFont() { return ovlGothamMediumWithSize(16); }
std::optional<ui::Font> ovlFindNoSearchResultsLabelFont() { return ovlGothamBookWithSize(18); }
std::optional<ui::Font> ovlTVProviderTextFieldFont() { return ovlGothamBookWithSize(17); }
std::optional<ui::Font> ovlTVProviderDescriptionFont() { return ovlGothamBookWithSize(16); }
// Light 23 is also the size of the large video title, the A to Z section and the More menu's
// section title.
std::optional<ui::Font> ovlShowInfoShowTitleFont() { return ovlGothamLightWithSize(23); }
std::optional<ui::Font> ovlShowInfoGalleryTitleFont() { return ovlGothamLightWithSize(15); }
std::optional<ui::Font> ovlShowInfoGalleryItemCountFont() { return ovlGothamBookWithSize(14); }
std::optional<ui::Font> ovlShowInfoScheduleTitleFont() { return ovlGothamLightWithSize(15); }
std::optional<ui::Font> ovlShowInfoScheduleInstructionsFont() { return ovlGothamLightWithSize(16); }
std::optional<ui::Font> ovlShowInfoScheduleDateTimeFont() { return ovlGothamBookWithSize(15); }
std::optional<ui::Font> ovlArtifactsQuestionCountFont() { return ovlGothamLightWithSize(21); }
std::optional<ui::Font> ovlArtifactsQuestionTextFont() { return ovlGothamBookWithSize(18); }
// Possible answer, correct answer, link and next question all use Medium 15. An answer therefore
// keeps its text width when a screen switches it from the possible to the correct role.
std::optional<ui::Font> ovlArtifactsPossibleAnswerFont() { return ovlGothamMediumWithSize(15); }
std::optional<ui::Font> ovlArtifactsResultFont() { return ovlGothamLightWithSize(25); }
std::optional<ui::Font> ovlArtifactsCorrectAnswerFont() { return ovlGothamMediumWithSize(15); }
std::optional<ui::Font> ovlArtifactsCorrectAnswerDescriptionFont() { return ovlGothamBookWithSize(16); }
std::optional<ui::Font> ovlArtifactsCorrectAnswerLinkFont() { return ovlGothamMediumWithSize(15); }
std::optional<ui::Font> ovlArtifactsNextQuestionFont() { return ovlGothamMediumWithSize(15); }
// Light 25 is repeated in the artifacts result, both sharing roles, the quick picks overlay title
// and the favorites title.
std::optional<ui::Font> ovlSharingTitleFont() { return ovlGothamLightWithSize(25); }
std::optional<ui::Font> ovlShareButtonsLabelFont() { return ovlGothamLightWithSize(25); }
// Title and menu item have the same size, 15, and differ in weight, Medium against Book.
std::optional<ui::Font> ovlTableOfContentsTitleFont() { return ovlGothamMediumWithSize(15); }
std::optional<ui::Font> ovlTableOfContentsMenuItemFont() { return ovlGothamBookWithSize(15); }
std::optional<ui::Font> ovlSearchFont() { return ovlGothamLightWithSize(17); }
std::optional<ui::Font> ovlVideoPlayerSwipeOverlayTitleFont() { return ovlGothamBookWithSize(20); }
std::optional<ui::Font> ovlVideoPlayerSwipeOverlayInstructionsFont() { return ovlGothamLightWithSize(16); }
std::optional<ui::Font> ovlGalleryCaptionFont() { return ovlGothamBookWithSize(16); }
std::optional<ui::Font> ovlAboutTitleFont() { return ovlGothamLightWithSize(20); }
std::optional<ui::Font> ovlAboutTextFont() { return ovlGothamBookWithSize(16); }
std::optional<ui::Font> ovlMoreMenuSectionTitleFont() { return ovlGothamLightWithSize(23); }
std::optional<ui::Font> ovlMoreMenuItemTitleFont() { return ovlGothamMediumWithSize(15); }
std::optional<ui::Font> ovlQuickPicksInstructionsFont() { return ovlGothamBookWithSize(16); }
// Two sizes above the Medium 15 of the other button role, ovlFavoritesAddedButtonFont.
std::optional<ui::Font> ovlQuickPicksLetsGoFont() { return ovlGothamMediumWithSize(17); }
std::optional<ui::Font> ovlQuickPicksCountFont() { return ovlGothamBookWithSize(14); }
std::optional<ui::Font> ovlQuickPicksOverlayMessageTitleFont() { return ovlGothamLightWithSize(25); }
std::optional<ui::Font> ovlFavoritesAddedTitleFont() { return ovlGothamLightWithSize(25); }
std::optional<ui::Font> ovlFavoritesAddedButtonFont() { return ovlGothamMediumWithSize(15); }
// The smallest Medium font here; the other Medium roles range from 15 to 17.
std::optional<ui::Font> ovlHUDLabelFont() { return ovlGothamMediumWithSize(14); }

}  // namespace ovl
