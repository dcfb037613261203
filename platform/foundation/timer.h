#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/run_loop.h"

namespace foundation {

// A timer of the main run loop. While it is valid the run loop holds it, so
// the caller may keep only a weak reference. A repeating timer fires every
// `interval` seconds from when it was scheduled; when the loop falls behind,
// missed firings are skipped rather than run in a burst. Use it on the main
// thread.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Block block);

    // Stops the timer for good and releases the run loop's hold on it; also
    // allowed from inside its own block.
    void invalidate();
    bool isValid() const { return valid_; }
    // Runs the block now; a one-shot timer is then invalidated. The schedule
    // of a repeating timer does not change.
    void fire();

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // The clock reading of the next firing.
    double fireTime() const { return fireTime_; }

    Timer(double interval, bool repeats, Block block);

private:
    void scheduleAt(double time);
    void fired();
    void runBlock();

    double interval_;
    bool repeats_;
    Block block_;
    bool valid_ = true;
    double fireTime_ = 0;
    RunLoop::ItemId item_ = 0;
};

}  // namespace foundation
