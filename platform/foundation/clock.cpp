#include "platform/foundation/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace foundation {

double MonotonicClock::now() const
{
    using namespace std::chrono;
    return duration_cast<duration<double>>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// Every clock ever installed stays alive until exit, so a worker that read the
// pointer just before a swap never reads a destroyed clock. Swaps are rare
// (start-up and test set-up), so the list stays short.
std::vector<std::shared_ptr<Clock>>& installedClocks()
{
    static auto* clocks = new std::vector<std::shared_ptr<Clock>>{std::make_shared<MonotonicClock>()};
    return *clocks;
}

std::atomic<Clock*>& current()
{
    static std::atomic<Clock*> ptr{installedClocks().front().get()};
    return ptr;
}

std::mutex& swapMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

Clock& sharedClock() { return *current().load(std::memory_order_acquire); }

void setSharedClock(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(swapMutex());
    auto& clocks = installedClocks();
    Clock* next = clock ? clock.get() : clocks.front().get();
    if (clock) clocks.push_back(std::move(clock));
    current().store(next, std::memory_order_release);
}

}  // namespace foundation
