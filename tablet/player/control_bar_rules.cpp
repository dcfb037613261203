/*
 * Computes the control bar's time labels, its progress and the seeks it sends, without touching
 * any view.
 */
#include "tablet/player/control_bar_rules.h"

#include <cmath>

#include "services/data/duration_text.h"

namespace OVL {

namespace {

constexpr const char* kUnknownTime = "--:--";
constexpr double kSmallestSeekMove = 15;

}  // namespace

TimeDisplay timeDisplay(double time, double duration)
{
    TimeDisplay display;
    // Written as a negation so that NaN also takes the unknown branch.
    if (!(duration > 0) || !std::isfinite(duration)) {
        display.elapsed = display.remaining = kUnknownTime;
        return display;
    }
    display.elapsed = ovl::ovlMMSSStringWithTimeInterval(time);
    display.remaining = ovl::ovlMMSSStringWithTimeInterval(duration - time);
    display.showsProgress = true;
    display.fraction = std::isfinite(time) ? time / duration : 0;
    return display;
}

std::optional<double> seekFraction(double x, const ProgressRange& range, double lastSeekX)
{
    if (!(x > range.location && x < range.location + range.length)) return std::nullopt;
    // With a range from 100, 400 long, x 200 gives 0.25 after a seek at 150, but none after one at
    // 190.
    if (!(std::fabs(x - lastSeekX) > kSmallestSeekMove)) return std::nullopt;
    return (x - range.location) / range.length;
}

}  // namespace OVL
