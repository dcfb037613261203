#include "services/data/throttled_reloading.h"

#include <map>

#include "platform/foundation/clock.h"

namespace ovl {

namespace {

struct ReloadState {
    std::weak_ptr<const void> owner;
    std::uint64_t minimumNanoseconds = kGVNDefaultMinimumNanosecondsBetweenThrottledReloads;
    std::uint64_t lastReloadMachTime = 0;
    bool awaitingReload = false;
};

std::map<const void*, ReloadState>& states()
{
    static std::map<const void*, ReloadState> table;
    return table;
}

// The state of a live object, or nothing; state left by an object that is
// gone is dropped on the way.
ReloadState* existingState(const void* object)
{
    auto& table = states();
    auto found = table.find(object);
    if (found == table.end()) return nullptr;
    if (found->second.owner.expired()) {
        table.erase(found);
        return nullptr;
    }
    return &found->second;
}

ReloadState& stateOf(const std::shared_ptr<const void>& object)
{
    if (auto* state = existingState(object.get())) return *state;
    auto& table = states();
    std::erase_if(table, [](const auto& entry) { return entry.second.owner.expired(); });
    auto& state = table[object.get()];
    state.owner = object;
    return state;
}

}  // namespace

std::uint64_t gvnHostAbsoluteTime()
{
    return static_cast<std::uint64_t>(foundation::sharedClock().now() * 1e9);
}

GVNTimebaseInfo gvn_timebaseInfo() { return {}; }

namespace detail {

ThrottledReloadDecision throttledReloadStep(const std::shared_ptr<const void>& object, bool trailing)
{
    ReloadState& state = stateOf(object);
    const std::uint64_t now = gvnHostAbsoluteTime();
    const GVNTimebaseInfo timebase = gvn_timebaseInfo();
    const std::uint64_t elapsed = (now - state.lastReloadMachTime) * timebase.numer / timebase.denom;

    // The scheduled trailing call reloads whatever the arithmetic says: it
    // may arrive exactly at the end of the interval, which the strict
    // comparison would refuse while the awaiting flag blocks every other path.
    if (trailing || state.lastReloadMachTime == 0 || elapsed > state.minimumNanoseconds) {
        state.lastReloadMachTime = now == 0 ? 1 : now;
        state.awaitingReload = false;
        foundation::RunLoop::main().cancelPerforms(object.get(), kGVNThrottledReloadKind);
        return {true, std::nullopt};
    }
    if (state.awaitingReload) return {};
    state.awaitingReload = true;
    return {false, static_cast<double>(state.minimumNanoseconds - elapsed) / 1'000'000'000.0};
}

}  // namespace detail

void gvn_cancelPendingReload(const void* object)
{
    foundation::RunLoop::main().cancelPerforms(object, kGVNThrottledReloadKind);
    // Without its call the flag would hold back every request until the
    // interval has passed, losing the trailing reload.
    if (auto* state = existingState(object)) state->awaitingReload = false;
}

std::uint64_t gvn_minimumNanosecondsBetweenThrottledReloads(const void* object)
{
    auto* state = existingState(object);
    return state ? state->minimumNanoseconds : kGVNDefaultMinimumNanosecondsBetweenThrottledReloads;
}

void setGvn_minimumNanosecondsBetweenThrottledReloads(const std::shared_ptr<const void>& object,
                                                      std::uint64_t nanoseconds)
{
    stateOf(object).minimumNanoseconds = nanoseconds;
}

std::uint64_t gvn_lastReloadMachTime(const void* object)
{
    auto* state = existingState(object);
    return state ? state->lastReloadMachTime : 0;
}

bool gvn_awaitingReload(const void* object)
{
    auto* state = existingState(object);
    return state && state->awaitingReload;
}

}  // namespace ovl
