#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "captured_log.h"
#include "platform/foundation/dispatch_queue.h"

using foundation::DispatchQueue;
using namespace std::chrono_literals;

namespace {

void throwFromAGlobalBlock()
{
    DispatchQueue::global().async([] { throw std::out_of_range("no such cue"); });
}

}  // namespace

TEST(GlobalQueue, ABlockThatThrowsIsLoggedWithItsOriginAndCountedAndTheQueueGoesOn)
{
    CapturedLog log;
    const auto before = DispatchQueue::globalBlocksThrown();
    throwFromAGlobalBlock();
    DispatchQueue::global().async([] { throw 42; });
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (DispatchQueue::globalBlocksThrown() < before + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(DispatchQueue::globalBlocksThrown(), before + 2);
    EXPECT_TRUE(log.contains("throwFromAGlobalBlock"));
    EXPECT_TRUE(log.contains("threw: no such cue"));
    EXPECT_TRUE(log.contains("threw a non-standard exception"));

    // Every worker still takes blocks.
    std::promise<void> ran[8];
    for (auto& done : ran) DispatchQueue::global().async([&done] { done.set_value(); });
    for (auto& done : ran) EXPECT_EQ(done.get_future().wait_for(60s), std::future_status::ready);
}
