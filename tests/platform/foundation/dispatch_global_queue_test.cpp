/*
 * Checks that exceptions leaving blocks on the global queue are logged and counted, and do not
 * stop later blocks. The throws happen on other threads, so the test waits until both the counter
 * and the captured log show them before it asserts.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "captured_log.h"
#include "platform/foundation/dispatch_queue.h"
#include "tests/platform/foundation/bounded_wait.h"

using foundation::DispatchQueue;

namespace {

// A named function, because the test looks for this name in the log as the block's origin.
void throwFromAGlobalBlock()
{
    DispatchQueue::global().async([] { throw std::out_of_range("no such cue"); });
}

}  // namespace

TEST(GlobalQueue, ABlockThatThrowsIsLoggedWithItsOriginAndCountedAndTheQueueGoesOn)
{
    CapturedLog log;
    // The counter belongs to the whole process, so the test compares against this reading instead
    // of zero.
    const auto before = DispatchQueue::globalBlocksThrown();
    throwFromAGlobalBlock();
    DispatchQueue::global().async([] { throw 42; });
    // A block is counted before its line is logged: wait for both.
    bounded::waitUntil([&] {
        return DispatchQueue::globalBlocksThrown() >= before + 2 && log.contains("threw: no such cue") &&
               log.contains("threw a non-standard exception");
    });
    EXPECT_EQ(DispatchQueue::globalBlocksThrown(), before + 2);
    EXPECT_TRUE(log.contains("throwFromAGlobalBlock"));
    EXPECT_TRUE(log.contains("threw: no such cue"));
    EXPECT_TRUE(log.contains("threw a non-standard exception"));

    // Every worker still takes blocks.
    std::promise<void> ran[8];
    for (auto& done : ran) DispatchQueue::global().async([&done] { done.set_value(); });
    for (auto& done : ran) EXPECT_EQ(done.get_future().wait_for(bounded::kRealTimeLimit), std::future_status::ready);
}
