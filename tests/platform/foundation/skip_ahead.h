#pragma once

#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"

namespace bounded {

// On the real clock: runs at once, in time order, what the main loop has
// scheduled for the next `seconds` (retries, grace timers and the like), as
// the test asks, however fast the machine is. The loop moves a virtual clock
// that starts at the real now; then the real clock is back, and what the
// skipped items scheduled beyond the window is due that much later.
inline void skipAhead(double seconds)
{
    foundation::setSharedClock(std::make_shared<foundation::VirtualClock>(foundation::sharedClock().now()));
    foundation::RunLoop::main().advance(seconds);
    foundation::setSharedClock(nullptr);
}

}  // namespace bounded
