#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"

namespace bounded {

// The longest a test waits, in real time, for something a real thread, a
// child process or a loopback server does. On a quiet machine such things
// take milliseconds; ThreadSanitizer makes them 5 to 15 times slower, and a
// loaded 8-core machine (every core busy with other builds) 2 to 4 times
// slower again, so the limit is two minutes: a wait that reaches it means the
// thing never happened, not that the machine was slow. It stays well inside
// CTest's 600 s per test. No test waits for a fixed interval instead: a state
// in between that a test must see is held open by the test (the channel
// service's "hold" fault switch, a latch), never timed.
inline constexpr std::chrono::seconds kRealTimeLimit{120};
inline constexpr double kRealTimeLimitSeconds = double(kRealTimeLimit.count());

// Looks at `condition` until it holds, for at most `limitSeconds` of real
// time; answers whether it held. Between two looks `between` runs once
// (whatever delivers the awaited work: a frame, a step of the clock) or,
// without it, the thread sleeps a millisecond. The condition only looks: it
// changes nothing, so that only the code under test can make it true.
inline bool waitUntil(const std::function<bool()>& condition, const std::function<void()>& between = {},
                      double limitSeconds = kRealTimeLimitSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        if (between)
            between();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the main run loop until `condition` holds (the same limit). On a
// virtual clock the loop runs what is due at the current instant, and what
// other threads hand it, without moving the clock.
inline bool runMainLoopUntil(const std::function<bool()>& condition, double limitSeconds = kRealTimeLimitSeconds)
{
    return foundation::RunLoop::main().runUntil(condition, limitSeconds);
}

// On a virtual clock, for an answer that comes after the application's own
// delays (retries, polls, throttles): moves the clock 10 ms at a time, giving
// other threads a moment after each step, until `condition` holds (the same
// limit). How much virtual time passes depends on how fast the answer comes,
// so a test asserts nothing afterwards that depends on the time it took; a
// state that must last is held open by the test instead.
inline bool advanceUntil(foundation::ScopedVirtualTime& time, const std::function<bool()>& condition,
                         double limitSeconds = kRealTimeLimitSeconds)
{
    return waitUntil(condition, [&time] {
        time.advance(0.01);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }, limitSeconds);
}

}  // namespace bounded
