/*
 * Runs lm::ThreadCenter with real threads. A test queues workers with a receiver and a message
 * name, pool threads run their jobs, and the completions come back as messages on the main thread
 * while the test pumps updates. No completion is expected without such an update, so each test
 * alternates between steering the jobs through gates or atomics and calling updateUntil. The
 * message log and the last dictionary are shared by the tests' handlers and stay unlocked because
 * those handlers run on the main thread.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lmtest::Probe;
using Clock = std::chrono::steady_clock;

// Opens once; waiters block until then (failing the test after 10 s).
class Gate {
public:
    // The flag changes under the mutex, so a waiter cannot test it, miss the notification and then
    // sleep. There is no way to close the gate again, so threads that come late pass straight
    // through.
    void open() {
        const std::lock_guard guard(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Returns true at once when the gate is already open and false once 10 s have passed. The
    // predicate is checked again after each wake-up, so a spurious one does not let a thread
    // through.
    bool wait() {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, std::chrono::seconds(10), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// Wraps a callable as a worker and leaves traces a test can poll: `returned` when the job is over,
// and an optional outside flag when the worker is deleted.
class TestWorker : public lm::ThreadCenter::Worker {
public:
    explicit TestWorker(std::function<void(TestWorker&)> job, std::atomic<bool>* destroyedFlag = nullptr)
        : work(std::move(job)), destroyed(destroyedFlag) {}
    ~TestWorker() override {
        // The flag belongs to the test and not to the worker, so it can still be read after the
        // deletion. It has to outlive the worker.
        if (destroyed != nullptr) *destroyed = true;
    }
    void workerFunc() override {
        // An empty function is allowed: such a worker finishes immediately, which suits tests that
        // only care about the hand-back.
        if (work) work(*this);
        // Set last, so a reader that sees true knows the job's own effects are complete. It is
        // atomic because a pool thread writes it and the main thread reads it.
        returned = true;
    }
    std::function<void(TestWorker&)> work;
    std::atomic<bool>* destroyed;
    std::atomic<bool> returned{false};
};

// The condition runs on the calling thread, so it may itself pump updates. A timeout makes
// ASSERT_LT return from this helper only; the calling test goes on and its later checks run too.
void spinUntil(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        ASSERT_LT(Clock::now(), deadline) << "gave up waiting";
        std::this_thread::yield();
    }
}

class ThreadCenterTest : public lmtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        receiver = root->addChild(new Probe("receiver"));
        // Checking the thread here is what justifies using `log` and `last` without a lock. `last`
        // keeps only the newest dictionary.
        receiver->onMessage = [this](const std::string& message, const lm::Dictionary& dictionary, lm::Object*) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            log.push_back(message);
            last = dictionary;
        };
    }
    // Update passes (no clock change, so worker threads read a still clock)
    // until `count` completions or messages have arrived.
    void updateUntil(std::size_t count) {
        // The count is the total since the log was last cleared, not the number of new arrivals:
        // after 4 messages, waiting for 12 more means passing 16.
        spinUntil([&] {
            runUpdate();
            return log.size() >= count;
        });
    }

    const std::thread::id mainThread = std::this_thread::get_id();
    Probe* receiver = nullptr;
    std::vector<std::string> log;
    lm::Dictionary last;
};

// Each job blocks until four jobs are running at once, so the test passes only if four threads
// take from the queue. With three threads the fourth job would not start, the gate would stay shut
// and the waits would time out.
TEST_F(ThreadCenterTest, FourThreadsServeOneQueue) {
    std::mutex idsMutex;
    std::set<std::thread::id> ids;
    std::atomic<int> arrived{0};
    Gate allFour;
    std::atomic<int> waitedForAll{0};
    for (int i = 0; i < 4; ++i) {
        lm::ThreadCenter::addItem(new TestWorker([&](TestWorker&) {
                                      {
                                          // The inner block releases the mutex before the job
                                          // waits at the gate. Holding it there would keep the
                                          // other jobs from arriving, and the gate would never
                                          // open in time.
                                          const std::lock_guard guard(idsMutex);
                                          ids.insert(std::this_thread::get_id());
                                      }
                                      // The atomic increment returns a different number to each
                                      // job, so exactly one of them sees 4 and opens the gate.
                                      if (++arrived == 4) allFour.open();
                                      if (allFour.wait()) ++waitedForAll;
                                  }),
                                  receiver, "BLOCKED_DONE");
    }
    EXPECT_EQ(lm::ThreadCenter::getNumThreads(), 4);
    updateUntil(4);
    EXPECT_EQ(waitedForAll, 4);
    EXPECT_EQ(ids.size(), 4u);

    // A snapshot of the four thread ids. Twelve more jobs must add none, which shows that the
    // threads are reused and not created per job.
    const std::set<std::thread::id> pool = ids;
    for (int i = 0; i < 12; ++i) {
        lm::ThreadCenter::addItem(new TestWorker([&](TestWorker&) {
                                      const std::lock_guard guard(idsMutex);
                                      ids.insert(std::this_thread::get_id());
                                  }),
                                  receiver, "QUICK_DONE");
    }
    updateUntil(16);
    EXPECT_EQ(lm::ThreadCenter::getNumThreads(), 4);
    EXPECT_EQ(ids, pool);
    EXPECT_EQ(ids.count(mainThread), 0u);
}

// What the tablet delegate relies on when it goes: stop returns only after
// the running job has ended, however long it runs (longer than the stop's
// first 10 s wait: a data update on a loaded machine), and a later job
// starts the threads again.
TEST_F(ThreadCenterTest, StopWaitsForTheRunningJobAndTheNextJobStartsTheThreadsAgain) {
    for (const int milliseconds : {200, 10500}) {
        // Without this the second round would start with two entries, and updateUntil(2) would
        // return before anything new arrived.
        log.clear();
        Gate started;
        std::atomic<bool> ended{false};
        lm::ThreadCenter::addItem(new TestWorker([&](TestWorker&) {
                                      started.open();
                                      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                                      ended = true;
                                  }),
                                  receiver, "SLOW_DONE");
        // Makes sure the job is running, not just queued, when stop is called.
        ASSERT_TRUE(started.wait());
        lm::ThreadCenter::stop();
        EXPECT_TRUE(ended) << milliseconds << " ms";
        EXPECT_EQ(lm::ThreadCenter::getNumThreads(), 0);

        lm::ThreadCenter::addItem(new TestWorker([](TestWorker&) {}), receiver, "AFTER_STOP_DONE");
        // The count is back at 4 as soon as the item is added, before any update has run.
        EXPECT_EQ(lm::ThreadCenter::getNumThreads(), 4);
        updateUntil(2);
        // The job that was running during stop still gets its message delivered, ahead of the
        // later one.
        EXPECT_EQ(log, (std::vector<std::string>{"SLOW_DONE", "AFTER_STOP_DONE"})) << milliseconds << " ms";
    }
}

TEST_F(ThreadCenterTest, HandedBackInTheOrderTheyFinished) {
    Gate firstGate;
    Gate secondGate;
    auto* first = new TestWorker([&](TestWorker&) { firstGate.wait(); });
    auto* second = new TestWorker([&](TestWorker&) { secondGate.wait(); });
    lm::ThreadCenter::addItem(first, receiver, "FIRST_POSTED");
    lm::ThreadCenter::addItem(second, receiver, "SECOND_POSTED");
    secondGate.open();
    // Waiting here fixes the finishing order before the first job is released. No update has run
    // yet, so the worker has not been handed back and its pointer can still be read.
    spinUntil([&] { return second->returned.load(); });
    firstGate.open();
    spinUntil([&] { return first->returned.load(); });
    updateUntil(2);
    EXPECT_EQ(log, (std::vector<std::string>{"SECOND_POSTED", "FIRST_POSTED"}));
}

TEST_F(ThreadCenterTest, TheCompletionCarriesWorkerElapsedAndTheWorkersDictionary) {
    std::atomic<bool> destroyed{false};
    lm::Dictionary setup;
    setup.set("url", "http://127.0.0.1/x");
    auto* worker = new TestWorker(
        [](TestWorker& self) { self.dictionary.set("result", self.dictionary.getString("url") + " done"); },
        &destroyed);
    // The dictionary passed here becomes the worker's own: the job reads "url" from it and adds
    // "result", and both travel on to the completion message.
    lm::ThreadCenter::addItem(worker, receiver, "LOADED_MESSAGE", setup);
    updateUntil(1);
    EXPECT_EQ(log, std::vector<std::string>{"LOADED_MESSAGE"});
    // Only the address is compared. The worker has been deleted by now, as the destroyed flag
    // shows, so the pointer must not be followed.
    EXPECT_EQ(last.getPtr("worker"), static_cast<void*>(worker));
    EXPECT_GE(last.getFloat("elapsed"), 0.0f);
    EXPECT_EQ(last.getString("result"), "http://127.0.0.1/x done");
    EXPECT_TRUE(destroyed);

    lm::Dictionary own;
    // An "elapsed" value supplied by the caller is kept: the receiver gets 42 and not the measured
    // time.
    own.set("elapsed", 42.0f);
    lm::ThreadCenter::addItem(new TestWorker(nullptr), receiver, "TIMED_MESSAGE", own);
    updateUntil(2);
    EXPECT_FLOAT_EQ(last.getFloat("elapsed"), 42.0f);
}

TEST_F(ThreadCenterTest, AWorkerKeptByItsOwnerOutlivesTheHandBack) {
    std::atomic<bool> destroyed{false};
    auto* worker = new TestWorker(nullptr, &destroyed);
    // Has to be set before queueing, since a pool thread may pick the worker up at once. From then
    // on the test owns the worker and deletes it at the end.
    worker->autoDelete = false;
    lm::ThreadCenter::addItem(worker, receiver, "KEPT_MESSAGE");
    updateUntil(1);
    EXPECT_FALSE(destroyed);
    auto* handedBack = static_cast<TestWorker*>(last.getPtr("worker"));
    EXPECT_EQ(handedBack, worker);
    EXPECT_TRUE(handedBack->returned);
    delete handedBack;
}

TEST_F(ThreadCenterTest, ClearingNotifyOrLosingTheOwnerStopsTheMessage) {
    std::atomic<bool> silentDestroyed{false};
    // The job clears its own receiver while running: the message is dropped, yet the worker is
    // still destroyed.
    lm::ThreadCenter::addItem(new TestWorker([](TestWorker& self) { self.setNotify(nullptr); }, &silentDestroyed),
                              receiver, "SILENT_MESSAGE");

    auto* owner = root->addChild(new Probe("owner"));
    owner->onMessage = [](const std::string&, const lm::Dictionary&, lm::Object*) { FAIL(); };
    Gate ownerGone;
    std::atomic<bool> orphanDestroyed{false};
    lm::ThreadCenter::addItem(new TestWorker([&](TestWorker&) { ownerGone.wait(); }, &orphanDestroyed), owner,
                              "ORPHAN_MESSAGE");
    // The gate holds the job until its receiver has gone, so the completion is certain to find the
    // owner missing.
    root->removeChild(owner, true);
    ownerGone.open();

    lm::ThreadCenter::addItem(new TestWorker(nullptr), receiver, "LAST_MESSAGE");
    updateUntil(1);
    // LAST_MESSAGE can arrive while the other two are still unfinished. Only once both workers are
    // destroyed does a log with a single entry prove that they sent nothing.
    spinUntil([&] {
        runUpdate();
        return silentDestroyed && orphanDestroyed;
    });
    EXPECT_EQ(log, std::vector<std::string>{"LAST_MESSAGE"});
}

TEST_F(ThreadCenterTest, AWorkersBroadcastsArriveOnTheMainThreadBeforeItsCompletion) {
    lm::Object* progressSender = nullptr;
    auto* listener = root->addChild(new Probe("listener"));
    listener->onMessage = [&](const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        log.push_back(message + ":" + std::to_string(dictionary.getInt("pct")));
        progressSender = sender;
    };
    lm::MessageCenter::addSubscriber("WORKER_PROGRESS_MESSAGE", listener);

    Gate go;
    auto* worker = new TestWorker([&](TestWorker& self) {
        go.wait();
        lm::Dictionary progress;
        progress.set("pct", 50);
        lm::MessageCenter::broadcastMessage("WORKER_PROGRESS_MESSAGE", &self, progress);
    });
    lm::ThreadCenter::addItem(worker, receiver, "WORKER_DONE");

    // The broadcast lands after this frame's delivery has taken the queue:
    // the worker must wait for its message to be delivered at the next frame.
    lm::MessageCenter::update();
    go.open();
    spinUntil([&] { return worker->returned.load(); });
    // Only ThreadCenter is updated during these 50 ms, not MessageCenter. The broadcast is
    // therefore still waiting, and the completion must not overtake it.
    const auto until = Clock::now() + std::chrono::milliseconds(50);
    while (Clock::now() < until && log.empty()) {
        lm::ThreadCenter::update();
        std::this_thread::yield();
    }
    EXPECT_TRUE(log.empty());

    updateUntil(2);
    EXPECT_EQ(log, (std::vector<std::string>{"WORKER_PROGRESS_MESSAGE:50", "WORKER_DONE"}));
    EXPECT_EQ(progressSender, worker);
}

}  // namespace
