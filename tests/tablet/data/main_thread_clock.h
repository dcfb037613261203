#pragma once

#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"

// A virtual clock for the main run loop while the test runs, so that the
// test can run what the main queue holds with advance(0).
class MainThreadClock {
public:
    MainThreadClock() { foundation::setSharedClock(clock_); }
    ~MainThreadClock()
    {
        foundation::RunLoop::main().reset();
        foundation::setSharedClock(nullptr);
    }
    // Runs every block the main queue holds now.
    void runMainQueue() { foundation::RunLoop::main().advance(0); }

private:
    std::shared_ptr<foundation::VirtualClock> clock_ = std::make_shared<foundation::VirtualClock>();
};
