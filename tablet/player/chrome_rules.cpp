/*
 * Decides what the player's chrome does on each trigger, as a pure function from trigger and state
 * to a plan. Nothing is carried out here: the caller cancels timers, switches modes and keeps the
 * full-screen state for the next call.
 */
#include "tablet/player/chrome_rules.h"

namespace OVL {

namespace {

ScreenMode hiddenMode(bool fullScreenOn) { return fullScreenOn ? ScreenMode::FullScreen : ScreenMode::HalfScreen; }

// Hidden again after a while: full screen unless the chrome is on show.
ScreenMode hiddenAfterPopup(ScreenMode mode) { return mode != ScreenMode::Basic ? ScreenMode::FullScreen : ScreenMode::HalfScreen; }

ChromePlan fullScreenButton(const ChromeState& state)
{
    ChromePlan plan;
    // The button flips the stored choice, and turning it off with the chrome on show replaces the
    // pending hide by one to half screen.
    const bool on = !state.fullScreenOn;
    plan.fullScreenOn = on;
    plan.cancelsTimers = true;
    switch (state.mode) {
    case ScreenMode::Basic:
        if (on)
            plan.now = ScreenMode::FullScreen;
        else
            plan.after5s = ScreenMode::HalfScreen;
        break;
    case ScreenMode::HalfScreen:
        if (on) plan.now = ScreenMode::FullScreen;
        break;
    case ScreenMode::FullScreen:
        if (!on) plan.now = ScreenMode::HalfScreen;
        break;
    }
    return plan;
}

ChromePlan pinch(const ChromeState& state)
{
    ChromePlan plan;
    // Both limits are strict: 0.25 brings the chrome back, 2 goes to full screen, and 0.3, 1 or
    // 1.7 give an empty plan that leaves pending timers running.
    if (state.pinchScale < 0.3) {
        plan.cancelsTimers = true;
        plan.now = ScreenMode::Basic;
        plan.after5s = ScreenMode::HalfScreen;
        plan.fullScreenOn = false;
    } else if (state.pinchScale > 1.7) {
        plan.cancelsTimers = true;
        plan.now = ScreenMode::FullScreen;
        plan.fullScreenOn = true;
    }
    return plan;
}

}  // namespace

ChromePlan chromePlan(ChromeTrigger trigger, const ChromeState& state)
{
    ChromePlan plan;
    switch (trigger) {
    case ChromeTrigger::SingleTap:
        if (state.externalPlayback) break;
        plan.cancelsTimers = true;
        if (state.mode == ScreenMode::Basic) {
            plan.now = hiddenMode(state.fullScreenOn);
        } else {
            plan.now = ScreenMode::Basic;
            // The chrome shows for a while, then gives way to the mode the tap found.
            plan.after5s = state.mode;
        }
        break;
    case ChromeTrigger::DoubleTap:
        // Ignored during external playback, while the button itself still works then.
        if (!state.externalPlayback) plan = fullScreenButton(state);
        break;
    case ChromeTrigger::FullScreenButton:
        plan = fullScreenButton(state);
        break;
    case ChromeTrigger::PinchEnded:
        if (!state.externalPlayback) plan = pinch(state);
        break;
    case ChromeTrigger::VolumeBegan:
    case ChromeTrigger::InfoPopupOpened:
    case ChromeTrigger::DrawerOpening:
        // Only stops the pending hide; the matching end or close trigger schedules a new one.
        plan.cancelsTimers = true;
        break;
    case ChromeTrigger::VolumeEnded:
        if (state.mode != ScreenMode::HalfScreen) plan.after5s = hiddenMode(state.mode == ScreenMode::FullScreen);
        break;
    case ChromeTrigger::InfoPopupClosed:
    case ChromeTrigger::DrawerClosing:
        plan.after5s = hiddenAfterPopup(state.mode);
        break;
    case ChromeTrigger::ExternalPlaybackStarted:
    case ChromeTrigger::PictureInPictureWillStart:
        plan.cancelsTimers = true;
        // No hide is scheduled, so the chrome stays until a later trigger plans one.
        plan.now = ScreenMode::Basic;
        break;
    case ChromeTrigger::CastConnected:
        plan.now = ScreenMode::Basic;
        break;
    case ChromeTrigger::ExternalPlaybackEnded:
    case ChromeTrigger::CastResumedLocally:
    case ChromeTrigger::PictureInPictureLeft:
        plan.after5s = hiddenMode(state.fullScreenOn);
        break;
    }
    return plan;
}

}  // namespace OVL
