#pragma once

#include <memory>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"

namespace ui {

class Window;

// A scripted touch sequence for tests: steps with time stamps (seconds from
// the script's start), played on the main run loop's virtual time. Before
// each step the loop advances to its time, so timers due in between (a
// long press, a tap waiting for its second tap) fire in order.
class TouchScript {
public:
    struct Step {
        double time;
        TouchPhase phase;
        int finger;
        Point location;
    };

    TouchScript& down(double time, Point location, int finger = 1);
    TouchScript& move(double time, Point location, int finger = 1);
    TouchScript& up(double time, Point location, int finger = 1);
    // A tap: down at `time`, up 0.05 s later at the same place.
    TouchScript& tap(double time, Point location, int finger = 1);
    // A straight drag from `from` to `to` in `steps` moves over `duration`.
    TouchScript& drag(double time, Point from, Point to, double duration, int steps = 10, int finger = 1);

    // Plays every step into the window, then advances `settle` seconds more.
    void play(Window& window, double settle = 1.0) const;

private:
    std::vector<Step> steps_;
};

}  // namespace ui
