/*
 * Keeps one probe for the process, made by a replaceable factory. shared() makes and starts it on
 * first use; reset() stops and drops it, so a factory set later takes effect only at the next
 * shared() after a reset.
 */
#include "tablet/core/reachability.h"

#include "tablet/data/channel_host.h"

namespace OVL {

namespace {

std::shared_ptr<net::Reachability>& sharedProbe()
{
    static std::shared_ptr<net::Reachability> probe;
    return probe;
}

std::shared_ptr<net::Reachability> channelHostProbe() { return net::Reachability::forURL(channelWebHost()); }

}  // namespace

InternetReachability::Factory& InternetReachability::factory()
{
    static Factory make = channelHostProbe;
    return make;
}

std::shared_ptr<net::Reachability> InternetReachability::shared()
{
    auto& probe = sharedProbe();
    if (!probe) {
        probe = factory()();
        probe->startNotifier(kProbeInterval, {});
    }
    return probe;
}

void InternetReachability::reset()
{
    if (auto& probe = sharedProbe()) probe->stopNotifier();
    sharedProbe().reset();
}

}  // namespace OVL
