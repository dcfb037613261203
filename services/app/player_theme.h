#pragma once

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace ovl {

// The player screens' colours and fonts, shared by both interfaces.
ui::Color ovlVideoPlayheadTimeLabelTextColor();
ui::Color ovlVideoDurationTimeLabelTextColor();
ui::Color ovlVideoLoadingIndicatorBackgroundColor();
ui::Color ovlVideoCastButtonColor();
ui::Color ovlVideoCastConnectedButtonColor();
ui::Color ovlVideoCastDeviceSelectionBackgroundColor();

std::optional<ui::Font> ovlVideoLoadingIndicatorFont();
std::optional<ui::Font> ovlVideoPlayerCastMenuItemFont();
std::optional<ui::Font> ovlPlaybackTimeLabelFont();

}  // namespace ovl
