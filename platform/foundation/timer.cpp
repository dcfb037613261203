#include "platform/foundation/timer.h"

#include <cmath>

#include "platform/foundation/clock.h"

namespace foundation {

namespace {

// An interval of zero or less becomes this, so a repeating timer cannot spin.
constexpr double minimumInterval = 0.0001;

}  // namespace

Timer::Timer(double interval, bool repeats, Block block)
    : interval_(interval > 0 ? interval : minimumInterval), repeats_(repeats), block_(std::move(block))
{
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Block block)
{
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(block));
    timer->scheduleAt(sharedClock().now() + timer->interval_);
    return timer;
}

void Timer::scheduleAt(double time)
{
    fireTime_ = time;
    auto self = shared_from_this();
    item_ = RunLoop::main().postAfter(time - sharedClock().now(), [self] { self->fired(); });
}

void Timer::fired()
{
    item_ = 0;
    if (!valid_) return;
    if (repeats_) {
        // The next firing keeps to the original grid; a timer that fell
        // behind skips the firings it missed.
        double now = sharedClock().now();
        double next = fireTime_ + interval_;
        if (next <= now) next = fireTime_ + interval_ * (std::floor((now - fireTime_) / interval_) + 1);
        scheduleAt(next);
    }
    runBlock();
}

void Timer::runBlock()
{
    auto keepAlive = shared_from_this();
    // A copy, because the block may invalidate the timer, which drops block_.
    Block block = block_;
    if (block) block(*this);
    if (!repeats_) invalidate();
}

void Timer::fire()
{
    if (valid_) runBlock();
}

void Timer::invalidate()
{
    if (!valid_) return;
    valid_ = false;
    if (item_) RunLoop::main().cancel(item_);
    item_ = 0;
    // The block may hold what owns the timer; dropping it breaks that cycle.
    block_ = nullptr;
}

}  // namespace foundation
