/*
 * Gives the player screens their colours and fonts, built anew on each call with no shared state.
 * Fonts come from the Gotham functions and are empty when the face is missing, so callers must
 * handle that case.
 */
#include "services/app/player_theme.h"

#include "services/app/gotham_faces.h"
#include "services/data/hex_color.h"

namespace ovl {

namespace {

// The palette's texts are constants, so reading them cannot fail.
ui::Color hexColor(const char* text) { return gvnColorWithHexString(text).value_or(ui::Color::black()); }

}  // namespace

ui::Color ovlVideoPlayheadTimeLabelTextColor() { return hexColor("#FFFFFF"); }
ui::Color ovlVideoDurationTimeLabelTextColor() { return hexColor("#CCCCCC"); }
ui::Color ovlVideoLoadingIndicatorBackgroundColor() { return ui::Color::white(1.0, 0.65); }
ui::Color ovlVideoCastButtonColor() { return ui::Color::white(1.0, 0.65); }
// The same text as the gold accent in the accent colours, but written separately: changing one
// leaves the other as it is.
ui::Color ovlVideoCastConnectedButtonColor() { return hexColor("#FDB715"); }
ui::Color ovlVideoCastDeviceSelectionBackgroundColor() { return hexColor("#1A1A1A"); }

std::optional<ui::Font> ovlVideoLoadingIndicatorFont() { return ovlGothamMediumWithSize(14); }
std::optional<ui::Font> ovlVideoPlayerCastMenuItemFont() { return ovlGothamBookWithSize(15); }
std::optional<ui::Font> ovlPlaybackTimeLabelFont() { return ovlGothamBookWithSize(13); }

}  // namespace ovl
