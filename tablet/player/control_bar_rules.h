#pragma once

#include <optional>
#include <string>

namespace OVL {

// What the control bar shows for a playback position: both labels "--:--"
// and no progress while the duration is not above zero (or not a number);
// else the elapsed and the remaining time as "mm:ss" (minutes do not wrap
// into hours) and the progress fraction time / duration.
struct TimeDisplay {
    std::string elapsed;
    std::string remaining;
    bool showsProgress = false;
    double fraction = 0;
};
TimeDisplay timeDisplay(double time, double duration);

// The seek a knob drag or a tap on the track at x sends: the fraction of the
// progress range, when x lies strictly inside it and more than 15 points from
// the last seek's x; none otherwise.
struct ProgressRange {
    double location = 0;
    double length = 0;
};
std::optional<double> seekFraction(double x, const ProgressRange& range, double lastSeekX);

}  // namespace OVL
