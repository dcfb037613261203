/*
 * Runs the reachability monitor against real loopback servers and against a made-up probe, in real
 * time. Status changes are handed back through the main run loop, so a test has to keep that loop
 * running to see them. Checks cover one report per change, the host and port taken from a URL, and
 * silence after the notifier is stopped.
 */
#include "platform/net/reachability.h"

#include <gtest/gtest.h>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/net/loopback_server.h"

namespace {

using net::Reachability;

TEST(Reachability, FollowsAHostGoingAway)
{
    auto server = std::make_unique<net::testing::LoopbackServer>();
    server->start();
    auto reachability = Reachability::forHost("127.0.0.1", server->port(), 0.5);
    std::vector<Reachability::Status> changes;
    int notifications = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityChangedNotification, reachability.get(), [&](const foundation::Notification&) { ++notifications; });
    // The status stays Unknown until a probe has answered, which firstAnswer() below relies on.
    EXPECT_EQ(reachability->currentStatus(), Reachability::Status::Unknown);
    reachability->startNotifier(0.02, [&](Reachability& r) {
        EXPECT_TRUE(foundation::RunLoop::isMainThread());
        changes.push_back(r.currentStatus());
    });
    auto& loop = foundation::RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return !changes.empty(); }, bounded::kRealTimeLimitSeconds));
    EXPECT_TRUE(reachability->isReachable());
    // Further probes of the same answer are no change.
    loop.runUntil([] { return false; }, 0.2);
    EXPECT_EQ(changes.size(), 1u);

    // Destroying the server closes its port, so later probes are refused and the second change is
    // recorded.
    server.reset();
    ASSERT_TRUE(loop.runUntil([&] { return changes.size() == 2; }, bounded::kRealTimeLimitSeconds));
    EXPECT_EQ(changes[1], Reachability::Status::NotReachable);
    EXPECT_FALSE(reachability->isReachable());
    // One notification for Reachable and one for NotReachable, matching the callback's two calls.
    EXPECT_EQ(notifications, 2);
    reachability->stopNotifier();
}

// The status the first probe of an address gives.
Reachability::Status firstAnswer(const std::string& address)
{
    auto reachability = Reachability::forURL(address);
    // No callback is given: the answer is read by polling the status. If none comes within 5
    // seconds, Unknown is returned and the caller's comparison fails.
    reachability->startNotifier(1, {});
    foundation::RunLoop::main().runUntil(
        [&] { return reachability->currentStatus() != Reachability::Status::Unknown; }, 5);
    reachability->stopNotifier();
    return reachability->currentStatus();
}

TEST(Reachability, AnAddressIsProbedAtItsHostAndPort)
{
    net::testing::LoopbackServer server;
    server.start();
    const std::string port = std::to_string(server.port());
    EXPECT_EQ(firstAnswer("http://127.0.0.1:" + port + "/feeds/dictionary.json"), Reachability::Status::Reachable);
    // Port 1 is expected to have no listener; port 2 stands in should the test server itself have
    // been given port 1.
    EXPECT_EQ(firstAnswer("http://127.0.0.1:" + std::to_string(server.port() == 1 ? 2 : 1)),
              Reachability::Status::NotReachable);
    EXPECT_EQ(firstAnswer("not an address"), Reachability::Status::NotReachable);
}

TEST(Reachability, NothingArrivesAfterStop)
{
    std::atomic<bool> up{false};
    int calls = 0;
    // The answer flips at each probe, so each one is a change and the callback count keeps growing
    // while the notifier runs.
    auto reachability = Reachability::withProbe([&] { return up = !up; });
    reachability->startNotifier(0.01, [&](Reachability&) { ++calls; });
    auto& loop = foundation::RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return calls >= 3; }, bounded::kRealTimeLimitSeconds));
    reachability->stopNotifier();
    loop.runUntil([] { return false; }, 0.05);  // what was handed back before the stop
    const int afterStop = calls;
    loop.runUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, afterStop);
}

}  // namespace
