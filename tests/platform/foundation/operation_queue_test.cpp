/*
 * Tests how operations are scheduled: dependencies, the limit on concurrent bodies, suspension,
 * cancelling, operations that finish after their body returns, and the main queue. Most bodies run
 * on worker threads, so they report through atomics or a locked journal, and the test waits for
 * the queue before it reads the results. The main queue test uses virtual time instead and runs
 * its operations on the test's own thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/operation_queue.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "tests/platform/foundation/bounded_wait.h"

using foundation::Operation;
using foundation::OperationQueue;
using namespace std::chrono_literals;

namespace {

// Records the order in which operations finish their bodies.
struct Journal {
    // Guards the order while bodies add to it. The test reads the size without the lock only after
    // both queues have been waited for.
    std::mutex mutex;
    std::vector<std::string> order;
    void add(const std::string& s)
    {
        std::lock_guard lock(mutex);
        order.push_back(s);
    }
    std::size_t indexOf(const std::string& s)
    {
        std::lock_guard lock(mutex);
        // A name that was never added gives the size of the list, so a missing dependency would
        // sort after its dependent and fail the comparison.
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), s) - order.begin());
    }
};

}  // namespace

TEST(OperationQueue, OperationsRespectDependencies)
{
    struct Case {
        const char* name;
        // Maps each operation to those it must wait for. The map is sorted by name, so walking it
        // backwards adds d first and a last.
        std::map<std::string, std::vector<std::string>> dependsOn;
    };
    for (const auto& [name, graph] : {
             Case{"chain", {{"a", {}}, {"b", {"a"}}, {"c", {"b"}}, {"d", {"c"}}}},
             Case{"join", {{"a", {}}, {"b", {}}, {"c", {"a", "b"}}, {"d", {"c"}}}},
             Case{"fan", {{"a", {}}, {"b", {"a"}}, {"c", {"a"}}, {"d", {"b", "c"}}}},
         }) {
        SCOPED_TRACE(name);
        // Declared before the queues so that it is destroyed after them, as the bodies write to
        // it.
        Journal journal;
        OperationQueue queue;
        OperationQueue other;  // dependencies may sit in another queue
        std::map<std::string, std::shared_ptr<Operation>> ops;
        // All operations are made before any are linked, because looking up a missing name would
        // insert a null pointer. The name is copied into the closure, which runs after this loop
        // variable is gone.
        for (const auto& [n, deps] : graph)
            ops[n] = std::make_shared<Operation>([&journal, n = n](Operation&) { journal.add(n); });
        // Linking comes before adding, since an operation without dependencies may start as soon
        // as it is in a queue.
        for (const auto& [n, deps] : graph)
            for (const auto& d : deps) ops[n]->addDependency(ops[d]);
        // Added in reverse, so order of addition cannot explain the result.
        for (auto it = graph.rbegin(); it != graph.rend(); ++it)
            (it->first == "a" ? other : queue).addOperation(ops[it->first]);
        queue.waitUntilAllOperationsAreFinished();
        other.waitUntilAllOperationsAreFinished();
        ASSERT_EQ(journal.order.size(), graph.size());
        // Only declared pairs are compared: in the fan, b and c may finish in either order.
        for (const auto& [n, deps] : graph)
            for (const auto& d : deps) EXPECT_LT(journal.indexOf(d), journal.indexOf(n)) << d << " before " << n;
    }
}

TEST(OperationQueue, RunsAsManyAsTheMaximumAtOnceAndNeverMore)
{
    for (int max : {1, 2}) {
        SCOPED_TRACE(max);
        OperationQueue queue;
        queue.setMaxConcurrentOperationCount(max);
        std::atomic<int> running{0}, highest{0};
        // Each body stays until `max` bodies have run at once (or a deadline
        // passes), so a queue that runs fewer at once than allowed shows.
        const auto deadline = std::chrono::steady_clock::now() + bounded::kRealTimeLimit;
        for (int i = 0; i < 12; ++i)
            queue.addOperation([&] {
                int now = ++running;
                int seen = highest.load();
                // Raises the highest count to this body's count. A failed exchange reloads the
                // seen value, so with now at 2 the loop ends once another body has already stored
                // 2.
                while (now > seen && !highest.compare_exchange_weak(seen, now)) {
                }
                // Waits on the peak and not on the current count, so after the limit has been
                // reached once, later bodies pass straight through. With a limit of 1 the first
                // body meets the condition itself.
                while (highest.load() < max && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(1ms);
                // Keeps the slot a little longer so that a queue exceeding its limit would have
                // time to start one body too many.
                std::this_thread::sleep_for(1ms);
                --running;
            });
        queue.waitUntilAllOperationsAreFinished();
        // Equality checks both sides: a lower peak means too little ran at once, a higher one too
        // much.
        EXPECT_EQ(highest.load(), max);
    }
}

TEST(OperationQueue, SuspendedQueueStartsNothingUntilResumed)
{
    OperationQueue queue;
    queue.setSuspended(true);
    std::atomic<int> ran{0};
    for (int i = 0; i < 5; ++i) queue.addOperation([&] { ++ran; });
    // That nothing starts cannot be waited for, so the queue is given some time in which a wrongly
    // started body would show.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.operationCount(), 5u);
    // Must come before the wait, which could not end while the five operations are held back.
    queue.setSuspended(false);
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(OperationQueue, CancelAllSkipsWaitingBodiesStopsRunningOnesAndRunsCompletions)
{
    OperationQueue queue;
    // With one slot, the first operation keeps the other three waiting until the cancel arrives.
    queue.setMaxConcurrentOperationCount(1);
    std::atomic<bool> started{false}, sawCancel{false};
    std::atomic<int> bodies{0}, completions{0};
    auto running = std::make_shared<Operation>([&](Operation& self) {
        started = true;
        // Cancelling only sets a flag that the body has to poll; it does not interrupt the thread.
        // The flag is read again afterwards to tell a real cancel from a wait that ran out.
        bounded::waitUntil([&] { return self.isCancelled(); }, [] { std::this_thread::yield(); });
        sawCancel = self.isCancelled();
    });
    // Set before the operation is added, because it could otherwise finish before the block is in
    // place.
    running->setCompletionBlock([&] { ++completions; });
    queue.addOperation(running);
    std::vector<std::shared_ptr<Operation>> waiting;
    for (int i = 0; i < 3; ++i) {
        auto op = std::make_shared<Operation>([&](Operation&) { ++bodies; });
        op->setCompletionBlock([&] { ++completions; });
        queue.addOperation(op);
        waiting.push_back(op);
    }
    while (!started) std::this_thread::yield();
    // The first body is known to be running by now, so the call meets one running and three
    // waiting operations.
    queue.cancelAllOperations();
    queue.waitUntilAllOperationsAreFinished();
    // Completion blocks run once an operation has finished, so the last one
    // may still be on its way when the wait returns.
    bounded::waitUntil([&] { return completions == 4; });
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(bodies, 0);
    // One from the running operation and three from those whose bodies were skipped.
    EXPECT_EQ(completions, 4);
    for (const auto& op : waiting) {
        EXPECT_TRUE(op->isCancelled());
        EXPECT_TRUE(op->isFinished());
    }
}

TEST(OperationQueue, CancelledDependencyStillLetsItsDependentRun)
{
    OperationQueue queue;
    // Holds both operations back so that the first is surely cancelled before it could start.
    queue.setSuspended(true);
    std::atomic<bool> firstRan{false}, secondRan{false};
    auto first = std::make_shared<Operation>([&](Operation&) { firstRan = true; });
    auto second = std::make_shared<Operation>([&](Operation&) { secondRan = true; });
    second->addDependency(first);
    queue.addOperation(second);
    queue.addOperation(first);
    first->cancel();
    queue.setSuspended(false);
    // A cancelled operation counts as finished for those that depend on it; otherwise this wait
    // would never end.
    second->waitUntilFinished();
    EXPECT_FALSE(firstRan);
    EXPECT_TRUE(secondRan);
}

namespace {

// Finishes when another thread reports back, like a load with a callback.
class CallbackOperation : public Operation {
public:
    std::atomic<bool> mainReturned{false};
    std::thread callback;
    ~CallbackOperation() override
    {
        // Destroying a thread that is still joinable ends the program, and the callback uses this
        // object until it is done.
        if (callback.joinable()) callback.join();
    }

protected:
    // Tells the queue that the return of main is not the end of the operation; the call to finish
    // is.
    bool isAsynchronous() const override { return true; }
    void main() override
    {
        // The new thread holds back until main has reached its last statement, so finishing always
        // comes after the body has done its work.
        callback = std::thread([this] {
            while (!mainReturned) std::this_thread::yield();
            finish();
        });
        mainReturned = true;
    }
};

}  // namespace

TEST(OperationQueue, AsynchronousOperationHoldsItsSlotUntilItFinishes)
{
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    auto load = std::make_shared<CallbackOperation>();
    std::atomic<bool> loadFinishedFirst{false};
    queue.addOperation(load);
    // With a single slot this can start only once the load has given it up. If the slot were freed
    // when main returned, the load could still be unfinished here.
    queue.addOperation([&] { loadFinishedFirst = load->isFinished(); });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(loadFinishedFirst);
}

TEST(OperationQueue, MainQueueRunsOperationsOnTheMainRunLoop)
{
    foundation::ScopedVirtualTime time;
    auto& main = OperationQueue::main();
    // Plain variables are enough, since both operations run on this thread while the clock is
    // advanced.
    std::vector<int> order;
    bool onMain = false;
    main.addOperation([&] {
        order.push_back(1);
        onMain = main.isCurrent();
    });
    main.addOperation([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty()) << "never inside the call";
    // Advancing by zero runs what is already due, in the order it was added.
    time.advance(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(onMain);
    // The main queue is shared by the whole process, so it has to be left empty for other tests.
    EXPECT_EQ(main.operationCount(), 0u);
}
