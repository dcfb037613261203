#pragma once

#include <atomic>
#include <memory>

namespace foundation {

// The one clock of the process. The run loop, timers, delayed calls, view
// animations, lmcode tweens and the simulated media player all read it, so a
// test that swaps in a VirtualClock controls every notion of elapsed time.
// Readings are seconds on a monotonic scale; only differences mean anything.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// The real monotonic clock, used by the application.
class MonotonicClock final : public Clock {
public:
    double now() const override;
};

// A clock that only moves when told to. Moving it does not run anything by
// itself: the run loop's advance() moves it and runs what became due. Workers
// may read it while the main thread moves it.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 1000.0) : now_(start) {}
    double now() const override { return now_.load(std::memory_order_acquire); }
    void set(double t) { now_.store(t, std::memory_order_release); }
    void advance(double seconds) { set(now() + seconds); }

private:
    std::atomic<double> now_;
};

// The process-wide clock (a MonotonicClock until replaced).
Clock& sharedClock();
// Replaces the process-wide clock; pass nullptr to return to the monotonic clock.
void setSharedClock(std::shared_ptr<Clock> clock);

}  // namespace foundation
