/*
 * Checks how the main loop orders, delays, cancels and stops work, whether it is posted through
 * MainQueue or directly on the loop. Tests with the fixture run on virtual time: they queue
 * blocks, then advance runs what falls due on the calling thread, without real waiting. The last
 * two tests use no fixture; one of them drives the loop on the real clock. The main loop is shared
 * by the whole process, so work left queued by one test could reach the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "tests/platform/foundation/bounded_wait.h"

using foundation::MainQueue;
using foundation::RunLoop;
using foundation::ScopedVirtualTime;

namespace {

struct RunLoopTest : ::testing::Test {
    ScopedVirtualTime time;
    RunLoop& loop = RunLoop::main();
    std::vector<std::string> log;
};

}  // namespace

TEST_F(RunLoopTest, PostedBlocksRunInOrderOnALaterPassNeverInsideTheCall)
{
    // A zero delay joins the same queue as async, so a, b and c keep their posting order. Block d
    // is posted while b runs and so goes behind c, and b-end comes before it because posting does
    // not run the block on the spot.
    MainQueue::async([&] { log.push_back("a"); });
    MainQueue::after(0, [&] {
        log.push_back("b");
        MainQueue::async([&] { log.push_back("d"); });
        log.push_back("b-end");
    });
    MainQueue::async([&] { log.push_back("c"); });
    EXPECT_TRUE(log.empty());
    time.advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b-end", "c", "d"}));
}

// A block that posts itself again with no delay would hold virtual time still
// for ever; advance gives up with a clear failure and the test goes on.
TEST_F(RunLoopTest, ABlockRepostingItselfWithNoDelayEndsAdvanceWithAnError)
{
    int runs = 0;
    // The lambda captures repost by reference, since a copy taken here would be made before the
    // function has been assigned.
    std::function<void()> repost = [&] {
        ++runs;
        MainQueue::after(0, repost);
    };
    MainQueue::async(repost);
    EXPECT_THROW(time.advance(1.0), std::runtime_error);
    // Each pass runs one block, which posts the next, so the count equals the pass limit and one
    // block is still queued after the throw.
    EXPECT_EQ(runs, RunLoop::maxPassesPerInstant);
    EXPECT_EQ(loop.pendingCount(), 1u);
}

TEST_F(RunLoopTest, DelayedBlocksRunInTimeOrderAtTheirTime)
{
    double start = time.now();
    std::vector<double> firedAt;
    // The delays are posted out of order, and 0.3 comes twice to cover two items due at the same
    // time.
    for (double delay : {0.5, 0.1, 0.3, 0.3}) {
        loop.postAfter(delay, [&, delay] {
            firedAt.push_back(time.now() - start);
            log.push_back(std::to_string(delay).substr(0, 3));
        });
    }
    // An item may schedule further items inside the window; they run at their time too.
    loop.postAfter(0.2, [&] { loop.postAfter(0.05, [&] { log.push_back("0.25"); firedAt.push_back(time.now() - start); }); });
    time.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"0.1", "0.25", "0.3", "0.3", "0.5"}));
    ASSERT_EQ(firedAt.size(), 5u);
    // Times are sums of doubles, so they are compared with a small tolerance.
    EXPECT_NEAR(firedAt[0], 0.1, 1e-9);
    EXPECT_NEAR(firedAt[1], 0.25, 1e-9);
    EXPECT_NEAR(firedAt[4], 0.5, 1e-9);
    EXPECT_NEAR(time.now() - start, 1.0, 1e-9);
}

// The call is due at 2.0 and any cancel happens at 1.0. Time then goes to 1.999, where nothing may
// have run, and on to 2.0, where the call runs unless its id, its target or its target and kind
// were cancelled. A different kind or target leaves it alone.
TEST_F(RunLoopTest, DelayedCallFiresOnceAtItsTimeAndNotAfterCancel)
{
    enum class Cancel { None, ById, ByTarget, ByTargetAndKind, OtherKind, OtherTarget };
    struct Case {
        Cancel cancel;
        int expectedCalls;
    };
    for (auto [cancel, expected] : {Case{Cancel::None, 1}, Case{Cancel::ById, 0}, Case{Cancel::ByTarget, 0},
                                    Case{Cancel::ByTargetAndKind, 0}, Case{Cancel::OtherKind, 1},
                                    Case{Cancel::OtherTarget, 1}}) {
        SCOPED_TRACE(static_cast<int>(cancel));
        auto target = std::make_shared<int>(7);
        auto other = std::make_shared<int>(8);
        int calls = 0;
        auto id = loop.perform(target, "reload", 2.0, [&] { ++calls; });
        time.advance(1.0);
        switch (cancel) {
        case Cancel::None: break;
        case Cancel::ById: loop.cancel(id); break;
        case Cancel::ByTarget: loop.cancelPerforms(target.get()); break;
        case Cancel::ByTargetAndKind: loop.cancelPerforms(target.get(), "reload"); break;
        case Cancel::OtherKind: loop.cancelPerforms(target.get(), "hide"); break;
        case Cancel::OtherTarget: loop.cancelPerforms(other.get()); break;
        }
        time.advance(0.999);
        EXPECT_EQ(calls, 0);
        time.advance(0.001);
        EXPECT_EQ(calls, expected);
        // Ten more seconds show that the call does not repeat, and the empty loop lets the next
        // case start from nothing.
        time.advance(10);
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(loop.pendingCount(), 0u);
    }
}

TEST_F(RunLoopTest, PerformHoldsItsTargetUntilItHasRun)
{
    std::weak_ptr<int> watch;
    {
        auto target = std::make_shared<int>(1);
        watch = target;
        loop.perform(target, "reload", 0.3, [] {});
    }
    // The local shared_ptr is gone and watch does not own the object, so what keeps it alive is
    // the pending perform.
    EXPECT_FALSE(watch.expired());
    time.advance(0.3);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, BlocksPostedFromWorkerThreadsAllRun)
{
    constexpr int threads = 8, perThread = 200;
    int ran = 0;  // touched on the main thread only
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) MainQueue::async([&] {
                    EXPECT_TRUE(MainQueue::isCurrent());
                    ++ran;
                });
        });
    // Joining first means that all 8 * 200 = 1600 blocks are queued before advance(0) runs them on
    // this thread.
    for (auto& w : workers) w.join();
    time.advance(0);
    EXPECT_EQ(ran, threads * perThread);
}

TEST(RunLoopRealClock, RunUntilAndStopWorkOnTheRealClock)
{
    RunLoop& loop = RunLoop::main();
    loop.reset();
    std::atomic<bool> done{false};
    std::thread worker([&] { MainQueue::after(0.02, [&] { done = true; }); });
    EXPECT_TRUE(loop.runUntil([&] { return done.load(); }, bounded::kRealTimeLimitSeconds));
    worker.join();

    // The condition stays false, so runUntil has to come back through its time limit.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.02));

    int beforeStop = 0;
    MainQueue::async([&] { ++beforeStop; });
    // The stop is itself a queued block, so it takes effect while run is serving the queue, even
    // if the stopper thread finishes before run begins.
    std::thread stopper([&] { MainQueue::after(0.01, [&] { RunLoop::main().stop(); }); });
    loop.run();
    stopper.join();
    EXPECT_EQ(beforeStop, 1);
    loop.reset();
}

TEST(RunLoopRealClock, WorkerThreadIsNotTheMainThread)
{
    EXPECT_TRUE(MainQueue::isCurrent());
    // Starts as true so that the check fails unless the worker really stores false.
    bool onWorker = true;
    std::thread([&] { onWorker = MainQueue::isCurrent(); }).join();
    EXPECT_FALSE(onWorker);
}
