#pragma once

#include <functional>
#include <memory>

#include "platform/net/reachability.h"

namespace OVL {

// The tablet's internet probe: whether the channel's web host answers. It
// probes on a thread of its own every few seconds and keeps the last answer
// on the main thread, so asking it never blocks a frame; each change posts
// net::kReachabilityChangedNotification on the main thread.
class InternetReachability {
public:
    using Factory = std::function<std::shared_ptr<net::Reachability>()>;
    static constexpr double kProbeInterval = 2.0;

    // What shared() makes: a probe of the channel's web host unless a test
    // sets another.
    static Factory& factory();
    // The process-wide probe, made and started on first use.
    static std::shared_ptr<net::Reachability> shared();
    // Stops the probe and forgets it (tests).
    static void reset();
};

}  // namespace OVL
