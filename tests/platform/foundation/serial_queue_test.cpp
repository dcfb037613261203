/*
 * Checks ordering, suspension and destruction of a serial queue, and that the global queue runs
 * blocks side by side. Blocks report back through promises, atomics or a final sync, which also
 * make their results visible to the test thread. Several waits have a time limit, so a block that
 * does not run shows up as a failed check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/serial_queue.h"
#include "tests/platform/foundation/bounded_wait.h"

using foundation::DispatchQueue;
using foundation::SerialQueue;
using namespace std::chrono_literals;

TEST(SerialQueue, RunsBlocksInOrderOnItsOwnThread)
{
    SerialQueue queue("test.order");
    std::vector<int> order;  // touched only on the queue
    bool currentInside = false;
    for (int i = 0; i < 100; ++i) queue.async([&, i] { order.push_back(i); });
    // This block queues behind the hundred before it, so once sync returns they have all run and
    // order can be read here without a lock.
    queue.sync([&] {
        currentInside = queue.isCurrent();
        // sync from inside the queue runs at once instead of waiting for itself
        queue.sync([&] { order.push_back(-1); });
    });
    EXPECT_TRUE(currentInside);
    EXPECT_FALSE(queue.isCurrent());
    ASSERT_EQ(order.size(), 101u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(order.back(), -1);
}

TEST(SerialQueue, SuspendedFromInsideItsOwnBlockResumesFromAnotherThread)
{
    SerialQueue queue("test.suspend");
    std::promise<void> suspended, second;
    std::atomic<bool> secondRan{false};
    queue.async([&] {
        // Suspending holds back later blocks but not the running one, so the promise below is
        // still set.
        queue.suspend();  // like an account check waiting for its answer
        suspended.set_value();
    });
    queue.async([&] {
        secondRan = true;
        second.set_value();
    });
    suspended.get_future().wait();
    EXPECT_TRUE(queue.isSuspended());
    // Gives a wrongly started second block time to show itself.
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(secondRan) << "nothing starts while suspended";
    std::thread answer([&] { queue.resume(); });
    answer.join();
    EXPECT_EQ(second.get_future().wait_for(bounded::kRealTimeLimit), std::future_status::ready);
    EXPECT_FALSE(queue.isSuspended());
}

TEST(SerialQueue, DestroyingRunsWhatIsQueuedAlsoWhenSuspended)
{
    for (bool suspended : {false, true}) {
        SCOPED_TRACE(suspended);
        std::atomic<int> ran{0};
        {
            SerialQueue queue("test.drain");
            if (suspended) queue.suspend();
            // Leaving the scope destroys the queue, which must first run all 50 blocks, even while
            // suspended.
            for (int i = 0; i < 50; ++i) queue.async([&] { ++ran; });
        }
        EXPECT_EQ(ran, 50);
    }
}

TEST(SerialQueue, LastOwnerMayLetGoInsideABlock)
{
    auto queue = std::make_shared<SerialQueue>("test.self");
    std::promise<void> done;
    // The shared pointer is moved into the block below, so the call goes through a plain pointer
    // taken beforehand.
    auto* raw = queue.get();
    raw->async([q = std::move(queue), &done]() mutable {
        q.reset();  // the queue is destroyed on its own thread
        done.set_value();
    });
    EXPECT_EQ(done.get_future().wait_for(bounded::kRealTimeLimit), std::future_status::ready);
}

TEST(GlobalQueue, RunsBlocksConcurrently)
{
    auto& global = DispatchQueue::global();
    std::atomic<int> arrived{0};
    std::promise<bool> a, b;
    // Each block counts itself and waits for the other. If they ran one after the other, the first
    // would wait out its limit with arrived at 1 and report false.
    auto meet = [&](std::promise<bool>& p) {
        ++arrived;
        bounded::waitUntil([&] { return arrived == 2; }, [] { std::this_thread::yield(); });
        p.set_value(arrived == 2 && global.isCurrent());
    };
    global.async([&] { meet(a); });
    global.async([&] { meet(b); });
    EXPECT_TRUE(a.get_future().get());
    EXPECT_TRUE(b.get_future().get());
    EXPECT_FALSE(global.isCurrent());
}
