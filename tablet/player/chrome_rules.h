#pragma once

#include <optional>

#include "tablet/player/screen_mode.h"

namespace OVL {

// What shows and hides the chrome.
enum class ChromeTrigger {
    SingleTap,
    DoubleTap,
    FullScreenButton,
    PinchEnded,
    VolumeBegan,
    VolumeEnded,
    InfoPopupOpened,
    InfoPopupClosed,
    DrawerOpening,
    DrawerClosing,
    // Playing elsewhere: AirPlay or a cast receiver takes the video, or it
    // comes back; picture in picture starts, or the player leaves it.
    ExternalPlaybackStarted,
    ExternalPlaybackEnded,
    CastConnected,
    CastResumedLocally,
    PictureInPictureWillStart,
    PictureInPictureLeft,
};

// The player's state a trigger is judged in.
struct ChromeState {
    ScreenMode mode = ScreenMode::Basic;
    bool fullScreenOn = false;  // the control bar's choice between the two chrome-less modes
    bool externalPlayback = false;
    double pinchScale = 1;
};

// A trigger's effect: the pending interface configurations are cancelled
// first, then one runs at once (animated) and one is scheduled 5 s later; a
// full-screen button or a pinch also sets the control bar's state. The
// double tap is the full-screen button's plan.
struct ChromePlan {
    bool cancelsTimers = false;
    std::optional<ScreenMode> now;
    std::optional<ScreenMode> after5s;
    std::optional<bool> fullScreenOn;

    bool operator==(const ChromePlan&) const = default;
};

inline constexpr double kChromeHideDelay = 5.0;

// Posted by the detail strip when its info popup opens and closes.
inline constexpr const char* kInfoPopupOpenedNotification = "infopopupopenednotice";
inline constexpr const char* kInfoPopupClosedNotification = "infopopupclosednotice";

ChromePlan chromePlan(ChromeTrigger trigger, const ChromeState& state);

}  // namespace OVL
