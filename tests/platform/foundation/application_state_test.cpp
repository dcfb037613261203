/*
 * Checks the application's moves between states and the time its background tasks get, on a
 * virtual clock. A test moves the shared lifecycle to a state, which starts or cancels the tasks'
 * countdown, and then advances the clock to let expiry handlers run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/background_task.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"

using foundation::ApplicationLifecycle;
using foundation::ApplicationState;
using foundation::BackgroundTasks;

namespace {

// The lifecycle and the tasks are shared objects that outlive a test, so they are reset on both
// sides of it. The virtual clock is still in place during the second reset, because members are
// destroyed after the destructor's body.
struct LifecycleTest : ::testing::Test {
    foundation::ScopedVirtualTime time;
    ApplicationLifecycle& lifecycle = ApplicationLifecycle::shared();
    BackgroundTasks& tasks = BackgroundTasks::shared();
    LifecycleTest()
    {
        lifecycle.reset();
        tasks.reset();
    }
    ~LifecycleTest() override
    {
        lifecycle.reset();
        tasks.reset();
    }
};

}  // namespace

TEST_F(LifecycleTest, MovesStepByStepPostingEachStepsNotification)
{
    using S = ApplicationState;
    struct Case {
        S from;
        S to;
        std::vector<std::string> posted;
    };
    for (const auto& [from, to, posted] : {
             Case{S::Inactive, S::Active, {"UIApplicationDidBecomeActiveNotification"}},
             Case{S::Active, S::Background,
                  {"UIApplicationWillResignActiveNotification", "UIApplicationDidEnterBackgroundNotification"}},
             Case{S::Background, S::Active,
                  {"UIApplicationWillEnterForegroundNotification", "UIApplicationDidBecomeActiveNotification"}},
             Case{S::Active, S::Inactive, {"UIApplicationWillResignActiveNotification"}},
             Case{S::Active, S::Active, {}},
         }) {
        // Reaches the starting state before the observer and handler exist, so only the move under
        // test is recorded.
        lifecycle.moveTo(from);
        std::vector<std::string> seen, handled;
        std::vector<ApplicationState> statesSeen;
        auto token = foundation::NotificationCenter::defaultCenter().addObserver("", nullptr,
            [&](const foundation::Notification& n) {
                seen.push_back(n.name);
                statesSeen.push_back(lifecycle.state());
            });
        lifecycle.setStepHandler([&](ApplicationLifecycle::Step s) {
            handled.push_back(std::string(ApplicationLifecycle::notificationName(s)));
            // On the first step handled has one entry and seen none; had the notification come
            // first, both would hold one and this would fail.
            EXPECT_TRUE(seen.size() < handled.size()) << "the handler runs before the notification";
        });
        lifecycle.moveTo(to);
        // The handler refers to variables of this loop pass, so it must go before they do.
        lifecycle.setStepHandler(nullptr);
        EXPECT_EQ(seen, posted);
        EXPECT_EQ(handled, posted);
        EXPECT_EQ(lifecycle.state(), to);
        if (!statesSeen.empty()) {
            EXPECT_EQ(statesSeen.back(), to);
        }
    }
}

TEST_F(LifecycleTest, BackgroundTaskExpiresWhenTheBackgroundTimeRunsOut)
{
    lifecycle.moveTo(ApplicationState::Active);
    int expired = 0, finishedInTime = 0;
    // Declared before begin because the handler reads the id by reference when it runs, long after
    // begin has assigned it.
    BackgroundTasks::TaskId slow = BackgroundTasks::invalidTask;
    slow = tasks.begin("watch request", [&] {
        ++expired;
        tasks.end(slow);
    });
    auto quick = tasks.begin([&] { ++finishedInTime; });
    EXPECT_NE(slow, BackgroundTasks::invalidTask);
    EXPECT_GT(tasks.backgroundTimeRemaining(), 1e300) << "unlimited in the foreground";

    time.advance(500);  // the foreground never expires anything
    EXPECT_EQ(expired, 0);

    lifecycle.moveTo(ApplicationState::Background);
    EXPECT_DOUBLE_EQ(tasks.backgroundTimeRemaining(), 180.0);
    time.advance(100);
    tasks.end(quick);
    // 100 + 79.5 = 179.5 s, just short of the 180 allowed; the next half second reaches the limit.
    time.advance(79.5);
    EXPECT_EQ(expired, 0);
    time.advance(0.5);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(finishedInTime, 0);
    EXPECT_EQ(tasks.openTaskCount(), 0u);
    time.advance(1000);
    EXPECT_EQ(expired, 1);
}

TEST_F(LifecycleTest, ReturningToTheForegroundCancelsTheExpiry)
{
    tasks.setBackgroundTimeAllowance(10);
    int expired = 0;
    auto task = tasks.begin([&] { ++expired; });
    lifecycle.moveTo(ApplicationState::Background);
    time.advance(5);
    lifecycle.moveTo(ApplicationState::Active);
    // With the 5 s already spent this passes the 10 s allowance, so an expiry left running would
    // show here.
    time.advance(30);
    EXPECT_EQ(expired, 0);

    lifecycle.moveTo(ApplicationState::Background);  // a fresh allowance each time
    time.advance(9.9);
    EXPECT_EQ(expired, 0);
    time.advance(0.1);
    EXPECT_EQ(expired, 1);
    tasks.end(task);

    // Begun once the time is up: its handler runs on the next pass.
    int late = 0;
    tasks.begin([&] { ++late; });
    // Running the handler inside begin would be too early for one that ends its task by the id
    // begin returns.
    EXPECT_EQ(late, 0);
    time.advance(0);
    EXPECT_EQ(late, 1);
}
