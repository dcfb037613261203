#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/run_loop.h"

namespace ovl {

// Throttled reloading of any object (in practice a screen's table or
// collection view): ask as often as you like; the object's reloadData() runs
// at once when the last reload lies more than the minimum interval back, and
// otherwise once at the end of the interval, so the last request of a burst is
// always followed by a reload. An object without reloadData() is throttled
// alike and only records its reload times. Main thread only; the state lives
// with the object until the object is gone.
struct GVNTimebaseInfo {
    std::uint32_t numer = 1;
    std::uint32_t denom = 1;
};

inline constexpr std::uint64_t kGVNDefaultMinimumNanosecondsBetweenThrottledReloads = 300'000'000;
inline constexpr const char* kGVNThrottledReloadKind = "gvn_throttledReloadData";

namespace detail {

// What a reload request comes to. `trailing` is the scheduled call at the end
// of an interval: it always reloads.
struct ThrottledReloadDecision {
    bool reloadNow = false;
    std::optional<double> scheduleAfterSeconds;
};
ThrottledReloadDecision throttledReloadStep(const std::shared_ptr<const void>& object, bool trailing);

template <class T>
void throttledReload(const std::shared_ptr<T>& object, bool trailing)
{
    const auto decision = throttledReloadStep(object, trailing);
    if (decision.reloadNow) {
        if constexpr (requires { object->reloadData(); }) object->reloadData();
    } else if (decision.scheduleAfterSeconds) {
        std::weak_ptr<T> weak = object;
        foundation::RunLoop::main().perform(object, kGVNThrottledReloadKind, *decision.scheduleAfterSeconds, [weak] {
            if (auto target = weak.lock()) throttledReload(target, true);
        });
    }
}

}  // namespace detail

template <class T>
void gvn_throttledReloadData(const std::shared_ptr<T>& object)
{
    detail::throttledReload(object, false);
}

// Drops a scheduled trailing reload; the next request is judged afresh.
void gvn_cancelPendingReload(const void* object);

std::uint64_t gvn_minimumNanosecondsBetweenThrottledReloads(const void* object);
void setGvn_minimumNanosecondsBetweenThrottledReloads(const std::shared_ptr<const void>& object,
                                                      std::uint64_t nanoseconds);
// Host time (in time-base units) of the last reload; 0 when never reloaded.
std::uint64_t gvn_lastReloadMachTime(const void* object);
bool gvn_awaitingReload(const void* object);
GVNTimebaseInfo gvn_timebaseInfo();

// The host's absolute time in time-base units: the process clock, in
// nanoseconds.
std::uint64_t gvnHostAbsoluteTime();

}  // namespace ovl
