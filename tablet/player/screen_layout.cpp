/*
 * Holds the layout rules of the three screen modes as pure functions: whether a mode may be
 * entered, and where the video, arrows and prompt go.
 */
#include "tablet/player/screen_layout.h"

#include <cmath>

namespace OVL {

namespace {

constexpr double kBasicVideoHeight = 568;
constexpr double kHalfScreenTop = 90;
constexpr double kArrowMargin = 28;

}  // namespace

bool screenModeAllowed(ScreenMode mode, const ModeConditions& conditions)
{
    switch (mode) {
    case ScreenMode::Basic:
        return true;
    case ScreenMode::HalfScreen:
        return !conditions.externalPlayback && !conditions.viewControllerPresented && !conditions.pictureInPicture;
    case ScreenMode::FullScreen:
        // Picture in picture alone doesn't refuse full screen, though it does refuse half screen.
        return !(conditions.pictureInPicture && (conditions.externalPlayback || conditions.viewControllerPresented));
    }
    return false;
}

std::optional<ui::Rect> videoFrame(ScreenMode mode, ui::Size naturalSize)
{
    switch (mode) {
    case ScreenMode::Basic:
        return ui::Rect::make(0, 0, kPlayerWidth, kBasicVideoHeight);
    case ScreenMode::HalfScreen:
        return ui::Rect::make(0, kHalfScreenTop, kPlayerWidth, kBasicVideoHeight);
    case ScreenMode::FullScreen: {
        const double aspect = naturalSize.width / naturalSize.height;
        // Dividing before the check does no harm, as floating point gives infinity or NaN for a
        // zero height. Writing !(x > 0) also rejects a NaN size, which x <= 0 would let through.
        if (!(naturalSize.width > 0) || !(naturalSize.height > 0) || !std::isfinite(aspect)) return std::nullopt;
        const double width = aspect * kPlayerWidth;
        return ui::Rect::make((kPlayerWidth - width) / 2, 0, width, kPlayerHeight);
    }
    }
    return std::nullopt;
}

ArrowOrigins arrowOrigins(const ui::Rect& video, ui::Size arrow)
{
    // In half screen an arrow 68 points high gets y = 90 + (568 - 68) / 2 = 340.
    const double y = video.minY() + (video.height() - arrow.height) / 2;
    return {{kPlayerWidth - kArrowMargin - arrow.width, y}, {kArrowMargin, y}};
}

ChromeLayout chromeLayout(ScreenMode mode)
{
    switch (mode) {
    case ScreenMode::Basic:
        // The values follow the field order of ChromeLayout.
        return {1, 1, 1, 1, {512, 269}};
    case ScreenMode::HalfScreen:
        return {0, 0, 0, 1, {512, 384}};
    case ScreenMode::FullScreen:
        return {0, 0, 0, 0, {512, 389}};
    }
    return {};
}

}  // namespace OVL
