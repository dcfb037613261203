#pragma once

#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"

namespace foundation {

// Test helper: while it lives, the process runs on a VirtualClock and the
// main run loop starts and ends empty. advance(s) moves time and runs every
// item that becomes due, in time order.
class ScopedVirtualTime {
public:
    explicit ScopedVirtualTime(double start = 1000.0) : clock_(std::make_shared<VirtualClock>(start))
    {
        RunLoop::main().reset();
        setSharedClock(clock_);
    }
    ~ScopedVirtualTime()
    {
        RunLoop::main().reset();
        setSharedClock(nullptr);
    }
    ScopedVirtualTime(const ScopedVirtualTime&) = delete;
    ScopedVirtualTime& operator=(const ScopedVirtualTime&) = delete;

    void advance(double seconds) { RunLoop::main().advance(seconds); }
    double now() const { return clock_->now(); }
    VirtualClock& clock() { return *clock_; }

private:
    std::shared_ptr<VirtualClock> clock_;
};

}  // namespace foundation
