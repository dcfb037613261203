#pragma once

#include <optional>

#include "platform/ui/geometry.h"
#include "tablet/player/screen_mode.h"

namespace OVL {

// The player's canvas: 1024 x 768 points, landscape.
inline constexpr double kPlayerWidth = 1024;
inline constexpr double kPlayerHeight = 768;

// What may refuse a change of screen mode.
struct ModeConditions {
    bool externalPlayback = false;
    bool viewControllerPresented = false;
    bool pictureInPicture = false;
};

// Basic is always allowed; half screen not with external playback, a
// presented screen or picture in picture; full screen not with picture in
// picture together with external playback or a presented screen.
bool screenModeAllowed(ScreenMode mode, const ModeConditions& conditions);

// The video's frame in a mode: the top 568 points in basic, 90 points lower
// in half screen, the full height at the video's aspect in full screen,
// centred. None (the frame stays) for full screen without a usable natural
// size: zero, negative or not finite.
std::optional<ui::Rect> videoFrame(ScreenMode mode, ui::Size naturalSize);

// The swipe arrows' origins beside the video: the next arrow 28 points from
// the right edge of the canvas, the previous one 28 from the left, both
// centred on the video's height.
struct ArrowOrigins {
    ui::Point next;
    ui::Point previous;
};
ArrowOrigins arrowOrigins(const ui::Rect& video, ui::Size arrow);

// The chrome's visibility in a mode and where the swipe prompt sits.
struct ChromeLayout {
    double barAlpha = 1;  // control bar, drawer, share bar
    double detailAlpha = 1;
    double backAndCastAlpha = 1;
    double homeAlpha = 1;
    ui::Point swipePromptCenter;
};
ChromeLayout chromeLayout(ScreenMode mode);

}  // namespace OVL
