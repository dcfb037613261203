/*
 * Runs the chrome rules through one table: each row gives a trigger and the player's state, and
 * the plan that chromePlan must return for them. A plan says whether pending timers are cancelled,
 * which screen mode comes now, which comes after 5 seconds, and whether the full-screen state
 * changes. An empty optional means that part is left alone. The rules are called as a plain
 * function, so no view, player or clock is needed and the rows do not depend on one another.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tablet/player/chrome_rules.h"

namespace OVL {

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it has to live
// in the namespace of ChromePlan. Without it a failed row could print as raw bytes.
void PrintTo(const ChromePlan& plan, std::ostream* out)
{
    // A missing mode prints as "-" and a present one as its enum number, which keeps "no change"
    // distinct from the mode numbered 0. The full-screen part does the same with 0 and 1.
    auto mode = [](const std::optional<ScreenMode>& m) { return m ? std::to_string(int(*m)) : std::string("-"); };
    *out << "{cancels " << plan.cancelsTimers << ", now " << mode(plan.now) << ", after 5 s " << mode(plan.after5s)
         << ", full screen " << (plan.fullScreenOn ? std::to_string(*plan.fullScreenOn) : std::string("-")) << "}";
}

}  // namespace OVL

namespace {

using OVL::ChromePlan;
using OVL::ChromeState;
using OVL::ChromeTrigger;
using OVL::ScreenMode;

constexpr ScreenMode basic = ScreenMode::Basic;
constexpr ScreenMode half = ScreenMode::HalfScreen;
constexpr ScreenMode full = ScreenMode::FullScreen;

// The defaults describe a player with full screen off, no external playback and an unscaled pinch,
// so a row spells out just what differs. For example, in(full, true, false, 0.29) is full-screen
// mode with the state on, not casting, after a pinch to 0.29.
ChromeState in(ScreenMode mode, bool fullScreenOn = false, bool externalPlayback = false, double pinchScale = 1)
{
    return ChromeState{mode, fullScreenOn, externalPlayback, pinchScale};
}

// Leaving out the last argument expects the full-screen state to stay untouched, which is not the
// same as passing false, the order to switch it off.
ChromePlan plan(bool cancels, std::optional<ScreenMode> now, std::optional<ScreenMode> later,
                std::optional<bool> fullScreenOn = std::nullopt)
{
    return ChromePlan{cancels, now, later, fullScreenOn};
}

TEST(ChromeRules, EachTriggerShowsAndHidesTheChromeByModeAndFullScreenState)
{
    struct Case {
        const char* name;
        ChromeTrigger trigger;
        ChromeState state;
        ChromePlan expected;
    };
    // Expected where a trigger is ignored. It differs from plan(true, {}, {}), as for a touch on
    // the volume, which changes no mode but still cancels the timers.
    const ChromePlan nothing;
    // Mode and full-screen state are separate inputs: with the state on, a tap in basic hides to
    // full, yet releasing the volume in basic hides to half. The pinch limits are exclusive, so
    // 0.3 and 1.7 do nothing while 0.29 and 1.71 act. While casting, taps and pinches are ignored
    // but the full-screen button still works.
    const std::vector<Case> cases{
        {"tap hides to half", ChromeTrigger::SingleTap, in(basic), plan(true, half, {})},
        {"tap hides to full", ChromeTrigger::SingleTap, in(basic, true), plan(true, full, {})},
        {"tap in half shows, hides later", ChromeTrigger::SingleTap, in(half), plan(true, basic, half)},
        {"tap in full shows, hides later", ChromeTrigger::SingleTap, in(full, true), plan(true, basic, full)},
        {"tap while casting", ChromeTrigger::SingleTap, in(basic, false, true), nothing},
        {"button on in basic", ChromeTrigger::FullScreenButton, in(basic), plan(true, full, {}, true)},
        {"button off in basic", ChromeTrigger::FullScreenButton, in(basic, true), plan(true, {}, half, false)},
        {"button on in half", ChromeTrigger::FullScreenButton, in(half), plan(true, full, {}, true)},
        {"button off in half", ChromeTrigger::FullScreenButton, in(half, true), plan(true, {}, {}, false)},
        {"button off in full", ChromeTrigger::FullScreenButton, in(full, true), plan(true, half, {}, false)},
        {"button on in full", ChromeTrigger::FullScreenButton, in(full), plan(true, {}, {}, true)},
        {"button while casting", ChromeTrigger::FullScreenButton, in(basic, false, true), plan(true, full, {}, true)},
        {"double tap is the button", ChromeTrigger::DoubleTap, in(basic), plan(true, full, {}, true)},
        {"double tap while casting", ChromeTrigger::DoubleTap, in(basic, false, true), nothing},
        {"pinch in to 0.29", ChromeTrigger::PinchEnded, in(full, true, false, 0.29), plan(true, basic, half, false)},
        {"pinch out to 1.71", ChromeTrigger::PinchEnded, in(basic, false, false, 1.71), plan(true, full, {}, true)},
        {"pinch to 1.0", ChromeTrigger::PinchEnded, in(basic, false, false, 1.0), nothing},
        {"pinch to 0.3", ChromeTrigger::PinchEnded, in(basic, false, false, 0.3), nothing},
        {"pinch to 1.7", ChromeTrigger::PinchEnded, in(basic, false, false, 1.7), nothing},
        {"pinch while casting", ChromeTrigger::PinchEnded, in(basic, false, true, 0.1), nothing},
        {"volume touched", ChromeTrigger::VolumeBegan, in(half), plan(true, {}, {})},
        {"volume released in basic", ChromeTrigger::VolumeEnded, in(basic, true), plan(false, {}, half)},
        {"volume released in full", ChromeTrigger::VolumeEnded, in(full, true), plan(false, {}, full)},
        {"volume released in half", ChromeTrigger::VolumeEnded, in(half), nothing},
        {"info opened", ChromeTrigger::InfoPopupOpened, in(basic), plan(true, {}, {})},
        {"info closed in basic, full state on", ChromeTrigger::InfoPopupClosed, in(basic, true), plan(false, {}, half)},
        {"info closed in half", ChromeTrigger::InfoPopupClosed, in(half), plan(false, {}, full)},
        {"drawer opening", ChromeTrigger::DrawerOpening, in(basic), plan(true, {}, {})},
        {"drawer closing in basic", ChromeTrigger::DrawerClosing, in(basic, true), plan(false, {}, half)},
        {"airplay starts in full", ChromeTrigger::ExternalPlaybackStarted, in(full, true), plan(true, basic, {})},
        {"airplay ends, full state on", ChromeTrigger::ExternalPlaybackEnded, in(basic, true), plan(false, {}, full)},
        {"airplay ends, full state off", ChromeTrigger::ExternalPlaybackEnded, in(basic), plan(false, {}, half)},
        {"receiver connects in half", ChromeTrigger::CastConnected, in(half), plan(false, basic, {})},
        {"back from the receiver", ChromeTrigger::CastResumedLocally, in(basic, true), plan(false, {}, full)},
        {"picture in picture starts", ChromeTrigger::PictureInPictureWillStart, in(half), plan(true, basic, {})},
        {"picture in picture left", ChromeTrigger::PictureInPictureLeft, in(basic), plan(false, {}, half)},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's name
    // tells which one failed.
    for (const Case& c : cases) EXPECT_EQ(OVL::chromePlan(c.trigger, c.state), c.expected) << c.name;
}

}  // namespace
