/*
 * Records touches at times relative to the start of playback, then replays them into a window.
 * Steps play in the order they were added, without sorting, so overlapping fingers must be added
 * in time order.
 */
#include "platform/ui/touch_script.h"

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/window.h"

namespace ui {

TouchScript& TouchScript::down(double time, Point location, int finger)
{
    steps_.push_back({time, TouchPhase::Began, finger, location});
    return *this;
}

TouchScript& TouchScript::move(double time, Point location, int finger)
{
    steps_.push_back({time, TouchPhase::Moved, finger, location});
    return *this;
}

TouchScript& TouchScript::up(double time, Point location, int finger)
{
    steps_.push_back({time, TouchPhase::Ended, finger, location});
    return *this;
}

TouchScript& TouchScript::tap(double time, Point location, int finger)
{
    return down(time, location, finger).up(time + 0.05, location, finger);
}

TouchScript& TouchScript::drag(double time, Point from, Point to, double duration, int steps, int finger)
{
    down(time, from, finger);
    for (int i = 1; i <= steps; ++i) {
        // Reaches 1 on the last step, so the final move lands on the end point at the same time as
        // the lift. Four steps over 0.2 seconds move at 0.05, 0.1, 0.15 and 0.2.
        const double f = static_cast<double>(i) / steps;
        move(time + duration * f, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, finger);
    }
    return up(time + duration, to, finger);
}

void TouchScript::play(Window& window, double settle) const
{
    auto& loop = foundation::RunLoop::main();
    const double start = foundation::sharedClock().now();
    for (const auto& step : steps_) {
        // Measured from the common start, so delays do not add up; a step already overdue advances
        // the loop by 0.
        const double wait = start + step.time - foundation::sharedClock().now();
        loop.advance(wait > 0 ? wait : 0);
        window.sendTouches(step.phase, {{step.finger, step.location}});
    }
    loop.advance(settle);
}

}  // namespace ui
