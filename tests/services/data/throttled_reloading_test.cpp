/*
 * Checks throttled reloading: the first request runs at once, and further ones inside the interval
 * are gathered into a single reload at its end. Time is virtual, so advancing the clock is what
 * lets waiting calls run, and results do not depend on the machine's speed. The throttle keeps its
 * state per object: the last reload time, whether a reload is waiting, and the minimum interval.
 * The last test covers the delayed call on its own.
 */
#include "services/data/throttled_reloading.h"

#include <gtest/gtest.h>

#include "services/data/perform_block_after_delay.h"
#include "platform/foundation/run_loop_virtual_time.h"

namespace {

using namespace ovl;

struct ReloadingView {
    std::vector<double> reloads;
    // Notes the virtual time of each reload, so tests can check when it ran as well as how often.
    void reloadData() { reloads.push_back(foundation::sharedClock().now()); }
};

struct PlainObject {};

class ThrottledReloadTest : public ::testing::Test {
protected:
    // Declared first, so the virtual clock is in place before start is read and is the last member
    // to go.
    foundation::ScopedVirtualTime time{1000.0};
    std::shared_ptr<ReloadingView> view = std::make_shared<ReloadingView>();
    double start = time.now();
};

TEST_F(ThrottledReloadTest, FirstRequestReloadsAtOnce)
{
    gvn_throttledReloadData(view);
    ASSERT_EQ(view->reloads.size(), 1u);
    EXPECT_FALSE(gvn_awaitingReload(view.get()));
    // An object that has never reloaded answers 0, so any other value shows that the reload was
    // recorded.
    EXPECT_NE(gvn_lastReloadMachTime(view.get()), 0u);
}

TEST_F(ThrottledReloadTest, ABurstGivesOneReloadNowAndOneAtTheEndOfTheInterval)
{
    // Ten requests go out from 0 to 0.09 s. The first reloads, the second queues the trailing
    // reload, and the others find it waiting; it runs 0.3 s after the first reload, not after the
    // last request.
    for (int i = 0; i < 10; ++i) {
        gvn_throttledReloadData(view);
        time.advance(0.01);
    }
    EXPECT_EQ(view->reloads.size(), 1u);
    EXPECT_TRUE(gvn_awaitingReload(view.get()));
    time.advance(1.0);
    ASSERT_EQ(view->reloads.size(), 2u);
    EXPECT_NEAR(view->reloads[1] - start, 0.3, 1e-6);
    EXPECT_FALSE(gvn_awaitingReload(view.get()));
}

TEST_F(ThrottledReloadTest, TrailingReloadArrivingExactlyAtTheIntervalEndStillReloads)
{
    // Requests at 0 and 0.1 s: the trailing call comes at exactly 0.3 s, where
    // the elapsed time equals the minimum instead of exceeding it.
    for (double step : {0.1, 0.05, 0.15, 0.25, 0.299}) {
        SCOPED_TRACE(step);
        // A new view for each step starts with no earlier reload, although the clock keeps running
        // from the previous pass.
        auto v = std::make_shared<ReloadingView>();
        gvn_throttledReloadData(v);
        time.advance(step);
        gvn_throttledReloadData(v);
        time.advance(1.0);
        EXPECT_EQ(v->reloads.size(), 2u);
        EXPECT_FALSE(gvn_awaitingReload(v.get()));
    }
}

TEST_F(ThrottledReloadTest, RequestAfterTheIntervalReloadsAtOnceAndDropsTheTrailingOne)
{
    gvn_throttledReloadData(view);
    time.advance(0.5);
    gvn_throttledReloadData(view);
    ASSERT_EQ(view->reloads.size(), 2u);
    // At 0.5 s the 0.3 s interval is over, so the reload is direct and nothing may be left in the
    // queue to cause a third.
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), 0u);
}

TEST_F(ThrottledReloadTest, CancelledTrailingReloadDoesNotBlockTheNextRequest)
{
    gvn_throttledReloadData(view);
    time.advance(0.05);
    gvn_throttledReloadData(view);
    // Cancelling has to clear the waiting mark along with the call. If the mark stayed, the
    // request at 0.1 s would count as already covered and the second reload would never come.
    gvn_cancelPendingReload(view.get());
    EXPECT_FALSE(gvn_awaitingReload(view.get()));
    time.advance(0.05);
    gvn_throttledReloadData(view);  // still inside the interval: must be scheduled again
    time.advance(1.0);
    EXPECT_EQ(view->reloads.size(), 2u);
}

TEST_F(ThrottledReloadTest, ObjectWithoutReloadDataIsThrottledAlike)
{
    auto plain = std::make_shared<PlainObject>();
    gvn_throttledReloadData(plain);
    const auto first = gvn_lastReloadMachTime(plain.get());
    EXPECT_NE(first, 0u);
    time.advance(0.1);
    gvn_throttledReloadData(plain);
    EXPECT_TRUE(gvn_awaitingReload(plain.get()));
    // A request that is held back must not move the recorded time, or a steady stream of requests
    // would keep pushing the interval forward. It changes only when the trailing call runs.
    EXPECT_EQ(gvn_lastReloadMachTime(plain.get()), first);
    time.advance(1.0);
    EXPECT_GT(gvn_lastReloadMachTime(plain.get()), first);
}

TEST_F(ThrottledReloadTest, LongerMinimumHoldsRequestsForTheTrailingReload)
{
    setGvn_minimumNanosecondsBetweenThrottledReloads(view, 2'000'000'000);
    EXPECT_EQ(gvn_minimumNanosecondsBetweenThrottledReloads(view.get()), 2'000'000'000u);
    gvn_throttledReloadData(view);
    // The clock is read at 1.5, 1.9 and 2.1 s. The trailing reload comes at 2.0 s, measured from
    // the first reload, so the late request waits only the remaining half second.
    time.advance(1.5);
    gvn_throttledReloadData(view);
    EXPECT_EQ(view->reloads.size(), 1u);
    time.advance(0.4);
    EXPECT_EQ(view->reloads.size(), 1u);
    time.advance(0.2);
    ASSERT_EQ(view->reloads.size(), 2u);
    EXPECT_NEAR(view->reloads[1] - start, 2.0, 1e-6);
}

TEST_F(ThrottledReloadTest, StateEndsWithItsObject)
{
    {
        auto other = std::make_shared<ReloadingView>();
        // An unusual interval and a recorded reload give this object state that would be noticed
        // if it passed to the next one.
        setGvn_minimumNanosecondsBetweenThrottledReloads(other, 5);
        gvn_throttledReloadData(other);
    }
    // A new object starts afresh, whatever address it gets.
    auto fresh = std::make_shared<ReloadingView>();
    EXPECT_EQ(gvn_minimumNanosecondsBetweenThrottledReloads(fresh.get()),
              kGVNDefaultMinimumNanosecondsBetweenThrottledReloads);
    EXPECT_EQ(gvn_lastReloadMachTime(fresh.get()), 0u);
}

TEST(PerformBlockAfterDelay, RunsOnceAfterTheDelayAndNeverInsideTheCall)
{
    foundation::ScopedVirtualTime time;
    auto owner = std::make_shared<PlainObject>();
    int zeroDelay = 0;
    int later = 0;
    // Even with no delay the block is queued, and runs only when the loop next gets its turn, here
    // through an advance of 0.
    gvn_performBlockAfterDelay(owner, [&] { ++zeroDelay; }, 0);
    gvn_performBlockAfterDelay(owner, [&] { ++later; }, 0.5);
    EXPECT_EQ(zeroDelay, 0);
    time.advance(0);
    EXPECT_EQ(zeroDelay, 1);
    // Stops just short of the 0.5 s delay; the next step reaches 0.51 s. The long advance at the
    // end shows that neither block repeats.
    time.advance(0.49);
    EXPECT_EQ(later, 0);
    time.advance(0.02);
    EXPECT_EQ(later, 1);
    time.advance(5);
    EXPECT_EQ(zeroDelay + later, 2);
}

}  // namespace
