/*
 * Maps a time fraction to eased progress.
 */
#include "platform/sprite/timing_mode.h"

namespace sprite {

double timedProgress(TimingMode mode, double f)
{
    switch (mode) {
    case TimingMode::EaseIn: return f * f;
    case TimingMode::EaseOut: return 1 - (1 - f) * (1 - f);
    // The halves meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
    case TimingMode::EaseInEaseOut: return f < 0.5 ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
    case TimingMode::Linear: break;
    }
    return f;
}

}  // namespace sprite
